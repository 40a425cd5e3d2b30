// The speed limit sign and over-speed fine, the rules panel, and the red and green bar with its
// stars, on the simulated clock.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/points_controller.h"
#include "core/progress_manager.h"
#include "driving/car_speed_fine_checker.h"
#include "driving/instructions_script.h"
#include "driving/traffic_rules_start_engine_seat_belt.h"
#include "platform/preference_store.h"
#include "route/message_system_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;

// The checker with the speed set by the test instead of read from a vehicle.
class SpeedFixedChecker : public CarSpeedFineChecker {
public:
  // A test may change this between frames, and the checker meets the new value the next time it
  // asks for its speed. The initial 0 keeps the checker quiet in tests that never set it.
  float speed = 0.0f;

protected:
  float currentSpeedKmh() const override { return speed; }
};

// Wires one checker to a sign, a dial, a text and the controllers it reports to, all inside the
// test's own engine. Tests set `speedLimit` and `speed`, let simulated time pass, then compare the
// points with the baseline taken at the end of the constructor.
class SpeedFineTest : public testing_support::EngineTest {
protected:
  SpeedFineTest() {
    // This flag is static, so it outlives the engine of a single test. It is cleared both here and
    // in the destructor, so that neither an earlier suite nor the old truck case can switch the
    // speed check off elsewhere.
    GameControllerScript::isOldTruckLevel = false;
    GameObject& flowObj = GameObject::create("GameController");
    flowObj.setActive(false); // only its fields are read
    flow = &flowObj.addComponent<GameControllerScript>();
    level = &flowObj.addComponent<Level>();
    flow->level = level;
    GameControllerScript::instance = flow;
    GameObject& panels = GameObject::create("Panels");
    seats = &panels.addComponent<PassengerEnterExitController>();
    messages = &panels.addComponent<MessageSystemController>();
    points = &panels.addComponent<PointsController>();
    passengers = &panels.addComponent<PassengerFeedBackController>();
    platform::Canvas& canvas = platform::Canvas::create("HUD");
    // The sprite name "Authored" and the text "4 0" below are markers. A test that still finds
    // them knows that the checker left the sign alone.
    sign = &platform::widgets::panel(canvas.transform(), "Sign", {0.5f, 0.5f}, {0, 0}, {60, 60},
                                     platform::colors::white, "Authored");
    dial =
        &platform::widgets::panel(canvas.transform(), "Dial", {0.5f, 0.5f}, {0, 0}, {60, 60}, platform::colors::white);
    text = &platform::widgets::text(canvas.transform(), "Limit", "4 0", {0.5f, 0.5f}, {0, 0}, {60, 40});
    checker = &GameObject::create("Rules").addComponent<SpeedFixedChecker>();
    checker->SpeedLimitSign = sign;
    checker->dashBoardImage = dial;
    checker->speedText = text;
    // The checker gets one frame with its references already assigned. The baseline is read after
    // it, so that points changed while starting up are not counted as fines.
    frames(1);
    startPoints = points->myPoints;
  }
  ~SpeedFineTest() override { GameControllerScript::isOldTruckLevel = false; }

  // Counts fines from the points lost, in whole multiples of the fine: a loss of twice
  // `kOverSpeedFine` gives 2, and a loss smaller than one fine gives 0. Other point changes during
  // a test would distort the count.
  int finesTaken() const { return (startPoints - points->myPoints) / CarSpeedFineChecker::kOverSpeedFine; }

  engine::LogCapture log;
  GameControllerScript* flow = nullptr;
  Level* level = nullptr;
  PassengerEnterExitController* seats = nullptr;
  MessageSystemController* messages = nullptr;
  PointsController* points = nullptr;
  PassengerFeedBackController* passengers = nullptr;
  platform::Image* sign = nullptr;
  platform::Image* dial = nullptr;
  platform::Text* text = nullptr;
  SpeedFixedChecker* checker = nullptr;
  int startPoints = 0;
};

struct SpeedCase {
  const char* name;
  float speed;
  bool warned;
};

class SpeedAtTheLimit : public SpeedFineTest, public ::testing::WithParamInterface<SpeedCase> {};

// The two waits lie on either side of the five seconds: at 4.9 s the warning shows without a fine,
// and at 5.2 s the fine has been taken. The limit itself is allowed, so 50.0 stays quiet while
// 50.1 is warned and then fined.
TEST_P(SpeedAtTheLimit, OnlyStrictlyAboveWarnsAndFinesFiveSecondsLater) {
  checker->speedLimit = 50;
  checker->speed = GetParam().speed;
  seconds(4.9);
  EXPECT_EQ(checker->playTween, GetParam().warned);
  EXPECT_EQ(finesTaken(), 0) << "no fine inside the grace";
  seconds(0.3);
  EXPECT_EQ(finesTaken(), GetParam().warned ? 1 : 0);
  EXPECT_EQ(checker->fineGiven, GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(Limit50, SpeedAtTheLimit,
                         ::testing::Values(SpeedCase{"AtLimit", 50.0f, false}, SpeedCase{"JustAbove", 50.1f, true},
                                           SpeedCase{"Below", 30.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bus is over the limit for 1 + 3 = 4 s, one second short of the fine. The 3 s at 40 then
// carry the clock to 7 s, so a countdown that was merely left running would have fined by then.
TEST_F(SpeedFineTest, DroppingBelowBeforeTheGraceEndsCancelsTheFineAndWhitensTheImages) {
  checker->speedLimit = 50;
  checker->speed = 70.0f;
  seconds(1.0);
  // Both images are tinted by hand so that the white expected at the end must come from the
  // checker's reset, and not from images that were never coloured.
  sign->color = dial->color = platform::Color{1, 0, 0, 1}; // as the flashing leaves them
  seconds(3.0);
  checker->speed = 40.0f;
  seconds(3.0);
  EXPECT_FALSE(checker->playTween);
  EXPECT_EQ(finesTaken(), 0);
  EXPECT_EQ(sign->color, platform::colors::white);
  EXPECT_EQ(dial->color, platform::colors::white);
}

// The first fine comes after the 5 s grace and the second 15 s later. At that same spacing a third
// would fall at 35 s, outside the thirty seconds driven here, so exactly two are expected.
TEST_F(SpeedFineTest, ThirtySecondsOverTheLimitFineAtFiveAndTwentySeconds) {
  checker->speedLimit = 80;
  checker->speed = 95.0f;
  seats->TotalPassengerSittingInBus = 2;
  std::vector<double> at;
  const double start = engine::Time::time();
  int seen = 0;
  // Stepping frame by frame lets each fine be stamped with the time of the frame in which it
  // appears. The 30 * 50 frames make thirty seconds at 50 frames a second.
  for (int i = 0; i < 30 * 50; ++i) {
    frames(1);
    if (finesTaken() > seen) {
      seen = finesTaken();
      at.push_back(engine::Time::time() - start);
    }
  }
  // This has to be an ASSERT, because the next lines index both entries and would read past the
  // end of the vector if a fine were missing.
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], 5.0, 0.1);
  EXPECT_NEAR(at[1], 20.0, 0.1);
  EXPECT_EQ(log.count("Over Speeding Fine: -50pts"), 2);
  // The deduction is requested once for each fine and not once for each passenger: two fines with
  // two seated passengers give 2 requests, not 4.
  EXPECT_EQ(passengers->deductionsRequested, 2) << "seated passengers lose satisfaction with each fine";
}

// The seat count is left as the fixture created it. The 5.5 s cover the first fine only, which
// shows that points are taken whether or not anyone is seated.
TEST_F(SpeedFineTest, AnEmptyBusIsFinedWithoutTheSatisfactionDeduction) {
  checker->speedLimit = 50;
  checker->speed = 60.0f;
  seconds(5.5);
  EXPECT_EQ(finesTaken(), 1);
  EXPECT_EQ(passengers->deductionsRequested, 0);
}

struct SignCase {
  int limit;
  const char* sprite;
  const char* text;
};

class SpeedSign : public SpeedFineTest, public ::testing::WithParamInterface<SignCase> {};

// Limits of 50, 80 and 100 have a sprite and a text of their own, with the digits spaced apart.
// For 40 and 60 the fixture's look must stay. The 60 case is the telling one for the text, since a
// checker that wrote it would leave "6 0" in place of "4 0".
TEST_P(SpeedSign, TheSignFollowsTheKnownLimitsAndKeepsItsLookOtherwise) {
  checker->speedLimit = GetParam().limit;
  frames(1);
  EXPECT_EQ(sign->sprite, GetParam().sprite);
  EXPECT_EQ(text->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Limits, SpeedSign,
                         ::testing::Values(SignCase{50, "SpeedLimit50", "5 0"}, SignCase{80, "SpeedLimit80", "8 0"},
                                           SignCase{100, "SpeedLimit100", "1 0 0"}, SignCase{40, "Authored", "4 0"},
                                           SignCase{60, "Authored", "4 0"}));

enum class Kind { FireTruck, InstantBoarding, OldTruck };

class UncheckedLevels : public SpeedFineTest, public ::testing::WithParamInterface<Kind> {};

// One flag at a time is raised after the fixture's first frame, so the checker has to notice it
// while running and not just at the start. At 90 against a limit of 50, the 8 s would otherwise
// bring a warning and a fine, while the text must still change to "5 0".
TEST_P(UncheckedLevels, DriveWithoutTheSpeedCheckButTheSignStillFollows) {
  switch (GetParam()) {
  case Kind::FireTruck: level->isFireTruckLevel = true; break;
  case Kind::InstantBoarding: level->instanBoadAtStart = true; break;
  case Kind::OldTruck: GameControllerScript::isOldTruckLevel = true; break;
  }
  checker->speedLimit = 50;
  checker->speed = 90.0f;
  seconds(8.0);
  EXPECT_FALSE(checker->playTween);
  EXPECT_EQ(finesTaken(), 0);
  EXPECT_EQ(text->text, "5 0");
}

INSTANTIATE_TEST_SUITE_P(Kinds, UncheckedLevels,
                         ::testing::Values(Kind::FireTruck, Kind::InstantBoarding, Kind::OldTruck));

// --- the rules panel ---

class RulesPanelTest : public testing_support::EngineTest {
protected:
  // The preference store goes in before any object is made, and the panel's references, events and
  // scores are set before the first frame, so the script never runs half wired.
  RulesPanelTest() {
    platform::PreferenceStore::install(&store);
    platform::Canvas& canvas = platform::Canvas::create("HUD");
    panelObj = &platform::widgets::panel(canvas.transform(), "RulesPanel", {0.5f, 0.5f}, {0, 0}, {600, 60},
                                         platform::colors::white)
                    .gameObject();
    // Starting hidden gives the tests their meaning: an active panel later on can only have been
    // opened by a rule operation.
    panelObj->setActive(false);
    text = &platform::widgets::text(panelObj->transform(), "Text", "", {0.5f, 0.5f}, {0, 0}, {400, 40});
    icon = &platform::widgets::panel(panelObj->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {40, 40},
                                     platform::colors::white);
    face = &platform::widgets::panel(panelObj->transform(), "Face", {0.5f, 0.5f}, {0, 0}, {40, 40},
                                     platform::colors::white);
    panel = &GameObject::create("Rules").addComponent<InstructionsScript>();
    panel->_panelInstructions = *panelObj;
    panel->_txtinstructions = text;
    panel->TrafficRuleImage = icon;
    panel->EmojisBox = face;
    panel->successRules = std::make_shared<GameEvent>("successRules");
    panel->failedRules = std::make_shared<GameEvent>("failedRules");
    panel->rulesEvent = std::make_shared<GameEventVRules>("rulesEvent");
    collect.Event_ = panel->rulesEvent;
    // The verdict is copied out of the event's `toAssign` at the moment of the raise. The next
    // verdict reuses that field, so reading it later would show just the latest one.
    collect.eventRaise.addListener([this] { verdicts.push_back(panel->rulesEvent->toAssign); });
    collect.RegisterSelf();
    // Three different scores make the shown amount reveal which one was used: give way takes 30,
    // no stopping takes 45 and wrong way takes 60.
    panel->stopSignScore = 30;
    panel->overTakingScore = 45;
    panel->wrongWayScore = 60;
    frames(1);
  }
  ~RulesPanelTest() override {
    // The order matters. The listener leaves the event first, then the engine goes while the store
    // is still installed, and the store is uninstalled last. `store` is a member of this class and
    // is destroyed before the base class's members, so leaving the engine to the base would let it
    // outlive the store.
    collect.UnregisterSelf();
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
  }

  platform::PreferenceStore store;
  GameEventListener collect;
  std::vector<LevelCompleteUIManager::Rules> verdicts;
  GameObject* panelObj = nullptr;
  platform::Text* text = nullptr;
  platform::Image* icon = nullptr;
  platform::Image* face = nullptr;
  InstructionsScript* panel = nullptr;
};

// One operation with the look it must produce. `followed` decides both the face and the verdict's
// value, while `icon` is expected on the panel and in the record alike.
struct RuleCase {
  const char* name;
  // A plain function, not a member pointer: calls through member pointers trip the
  // undefined-behaviour checker's alignment check with this compiler.
  void (*op)(InstructionsScript&);
  const char* icon;
  const char* text;
  bool followed;
};

class RuleOperations : public RulesPanelTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleOperations, ShowIconNameAmountAndFaceAndHandTheVerdictOn) {
  const RuleCase& c = GetParam();
  c.op(*panel);
  EXPECT_TRUE(panelObj->activeSelf());
  EXPECT_EQ(text->text, c.text);
  EXPECT_EQ(icon->sprite, c.icon);
  EXPECT_EQ(face->sprite, c.followed ? panel->HappyEmoji : panel->AngryEmoji);
  // Exactly one verdict per operation. The ASSERT also guards the indexing below.
  ASSERT_EQ(verdicts.size(), 1u);
  EXPECT_EQ(verdicts[0].sprite, c.icon);
  EXPECT_EQ(verdicts[0].value, c.followed);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // record holds "Wrong Way" where the panel shows "Wrong Way : " followed by the amount.
  EXPECT_EQ(text->text.rfind(verdicts[0].text + " : ", 0), 0u) << "the record carries the rule's name";
  seconds(2.1);
  EXPECT_FALSE(panelObj->activeSelf()) << "hidden 2 s later";
  EXPECT_EQ(text->text, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RuleOperations,
    ::testing::Values(RuleCase{"GiveWay", [](InstructionsScript& p) { p.OnGiveWay(); }, "GiveWay",
                               "Give Way Signal : <color=Green>+ 30</color>", true},
                      RuleCase{"UnfollowGiveWay", [](InstructionsScript& p) { p.OnUnfollowGiveWay(); }, "GiveWay",
                               "Give Way Signal : <color=Red>- 30</color>", false},
                      RuleCase{"WrongWay", [](InstructionsScript& p) { p.OnWrongWayFollowed(); }, "NoEntry",
                               "Wrong Way : <color=Red>- 60</color>", false},
                      RuleCase{"NoStopping", [](InstructionsScript& p) { p.OnStoppingInNonStopArea(); }, "NoStopping",
                               "No Stopping Region : <color=Red>- 45</color>", false},
                      RuleCase{"Headlights", [](InstructionsScript& p) { p.OnHeadLightsOn(); }, "Night",
                               "Please turn on the headlights of your vehicle : <color=Red>- 0</color>", false},
                      RuleCase{"TrainPass", [](InstructionsScript& p) { p.OnTrainPass(); }, "Railway",
                               "Train Pass : <color=Green>+ 0</color>", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first verdict's hide is due at 2.0 s. The second verdict comes at 1.5 s and would last until
// 3.5 s on its own, yet at 2.1 s the panel is closed. Its record is handed on all the same.
TEST_F(RulesPanelTest, ALaterVerdictKeepsTheEarlierHideWhichClosesItEarly) {
  panel->OnGiveWay();
  seconds(1.5);
  panel->OnWrongWayFollowed();
  seconds(0.6);
  EXPECT_FALSE(panelObj->activeSelf()) << "the first verdict's hide closes the second panel";
  EXPECT_EQ(verdicts.size(), 2u);
}

TEST_F(RulesPanelTest, FreeRoamAndMultiplayerShowNothing) {
  // Both setters are static, so their addresses are plain function pointers and fit one list. Each
  // mode is switched off at the end of its round, so that the next one is tried alone.
  for (auto set : {&ProgressManager::SetFreeRoam, &ProgressManager::SetMultiplayer}) {
    set(true);
    panel->OnWrongWayFollowed();
    EXPECT_FALSE(panelObj->activeSelf());
    EXPECT_TRUE(verdicts.empty());
    set(false);
  }
}

// The hits come at 0 s, 0.5 s and 1.1 s, and the first and third are reported. The third is only
// 0.6 s after the ignored one, so an ignored hit does not restart the one second wait.
TEST_F(RulesPanelTest, AParkingHitShowsOnceASecond) {
  int hits = 0;
  panel->parkingModeController = [&hits](const engine::Collision&) { ++hits; };
  engine::Collision contact{};
  panel->OnHitObjectParking(contact);
  EXPECT_EQ(text->text, "Car Damaged, Be Careful : <color=Red>- 20</color>");
  EXPECT_EQ(face->sprite, panel->AngryEmoji);
  seconds(0.5);
  panel->OnHitObjectParking(contact);
  EXPECT_EQ(hits, 1) << "a second hit within 1 s is not reported";
  EXPECT_EQ(verdicts.size(), 1u);
  seconds(0.6);
  panel->OnHitObjectParking(contact);
  EXPECT_EQ(hits, 2);
}

// `parkingModeController` is left empty here. It acts as the switch for the whole report: without
// it there is neither a panel nor a verdict, and the call must still return normally.
TEST_F(RulesPanelTest, WithoutAParkingControllerAHitShowsNothing) {
  engine::Collision contact{};
  panel->OnHitObjectParking(contact);
  EXPECT_FALSE(panelObj->activeSelf());
  EXPECT_TRUE(verdicts.empty());
}

// --- the red and green bar and its stars ---

class RuleBarTest : public testing_support::EngineTest {
protected:
  // No frame runs in this constructor, so the values a test sets are in place before the verdict
  // script takes its first step.
  RuleBarTest() {
    platform::Canvas& canvas = platform::Canvas::create("HUD");
    red = &platform::widgets::slider(canvas.transform(), "Red", {0.5f, 0.5f}, {0, 0}, {200, 10});
    green = &platform::widgets::slider(canvas.transform(), "Green", {0.5f, 0.5f}, {0, 20}, {200, 10});
    // The loop variable is a reference to the pointer. A plain copy would create the stars but
    // leave the array null.
    for (auto*& s : stars) s = &GameObject::create("Star");
    verdicts = &GameObject::create("Verdicts").addComponent<TrafficRulesStartEngineSeatBelt>();
    // The order is fixed: the red bar is the first entry and the green bar the second.
    verdicts->_redGreenBarReward = {engine::Ref<platform::Slider>(red), engine::Ref<platform::Slider>(green)};
    verdicts->star1 = *stars[0];
    verdicts->star2 = *stars[1];
    verdicts->star3 = *stars[2];
    verdicts->judgeEngineAtFirstStart = false; // no vehicle here
  }
  platform::Slider* red = nullptr;
  platform::Slider* green = nullptr;
  GameObject* stars[3] = {};
  TrafficRulesStartEngineSeatBelt* verdicts = nullptr;
};

struct BarCase {
  const char* name;
  float red, green;
  bool bonus;
  float amount;
  float redAfter, greenAfter;
};

class BarArithmetic : public RuleBarTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarArithmetic, TheEngineVerdictEmptiesTheOtherBarFirst) {
  const BarCase& c = GetParam();
  red->setValue(c.red);
  green->setValue(c.green);
  verdicts->engineFineValue = c.amount;
  (c.bonus ? verdicts->isBonusOnEngineOn : verdicts->isFineOnEngineOff) = true;
  frames(1);
  EXPECT_NEAR(red->value(), c.redAfter, 1e-5f);
  EXPECT_NEAR(green->value(), c.greenAfter, 1e-5f);
  // `OnceFine` records that the verdict has been applied. The three further frames confirm it: a
  // bonus of 0.3 applied again would move green on from 0.5.
  EXPECT_TRUE(verdicts->OnceFine);
  frames(3);
  EXPECT_NEAR(red->value(), c.redAfter, 1e-5f) << "applied once";
  EXPECT_NEAR(green->value(), c.greenAfter, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, BarArithmetic,
                         ::testing::Values(BarCase{"BonusEmptiesRedOnly", 0.3f, 0.0f, true, 0.5f, 0.0f, 0.0f},
                                           BarCase{"BonusFillsGreen", 0.0f, 0.2f, true, 0.3f, 0.0f, 0.5f},
                                           BarCase{"FineEmptiesGreenOnly", 0.0f, 0.2f, false, 0.5f, 0.0f, 0.0f},
                                           BarCase{"FineFillsRed", 0.1f, 0.0f, false, 0.3f, 0.4f, 0.0f},
                                           BarCase{"GreenClampsAtFull", 0.0f, 0.9f, true, 0.5f, 0.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fastening adds 0.1 + 0.25 = 0.35. A repeat that counted again would reach 0.6, so the second
// call shows that the bonus is given once.
TEST_F(RuleBarTest, TheSeatBeltBonusAppliesOnceWhenFastened) {
  green->setValue(0.1f);
  verdicts->seatBeltBonusValue = 0.25f;
  frames(2);
  EXPECT_NEAR(green->value(), 0.1f, 1e-5f) << "nothing before the belt is fastened";
  verdicts->FastenSeatBelt();
  frames(1);
  EXPECT_NEAR(green->value(), 0.35f, 1e-5f);
  verdicts->FastenSeatBelt();
  frames(2);
  EXPECT_NEAR(green->value(), 0.35f, 1e-5f) << "once a level";
}

// Red decides first: at 0.06 it puts out all three stars even with green at 0.9, while 0.05 is
// still tolerated. After that green decides: 0.39 lights the first star, 0.4 the first and third,
// and 0.81 all three. The second star is therefore the last to be earned.
struct StarCase {
  const char* name;
  float red, green;
  bool s1, s2, s3;
};

class Stars : public RuleBarTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(Stars, FollowTheBars) {
  const StarCase& c = GetParam();
  red->setValue(c.red);
  green->setValue(c.green);
  frames(1);
  EXPECT_EQ(stars[0]->activeSelf(), c.s1);
  EXPECT_EQ(stars[1]->activeSelf(), c.s2);
  EXPECT_EQ(stars[2]->activeSelf(), c.s3);
}

// Stars start all on (created active): an unchanged result shows the step wrote nothing.
INSTANTIATE_TEST_SUITE_P(Table, Stars,
                         ::testing::Values(StarCase{"RedShowing", 0.06f, 0.9f, false, false, false},
                                           StarCase{"LowGreen", 0.05f, 0.39f, true, false, false},
                                           StarCase{"MiddleGreen", 0.0f, 0.4f, true, false, true},
                                           StarCase{"HighGreen", 0.0f, 0.81f, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Green at 0.5 first puts the second star out, which the ASSERT confirms. Only from that state can
// the step to 0.8 show that it does not count as high, because the stars are created lit.
TEST_F(RuleBarTest, GreenExactlyAtPointEightLeavesTheStarsAsTheyWere) {
  green->setValue(0.5f);
  frames(1);
  ASSERT_FALSE(stars[1]->activeSelf());
  green->setValue(0.8f);
  frames(2);
  EXPECT_TRUE(stars[0]->activeSelf());
  EXPECT_FALSE(stars[1]->activeSelf()) << "0.8 exactly writes nothing";
  EXPECT_TRUE(stars[2]->activeSelf());
}

} // namespace
