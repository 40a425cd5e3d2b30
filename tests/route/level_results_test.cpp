// The results screen: every row's boundaries, the cash formula, the worked example, and the
// career destination's arrival.

#include <cmath>
#include <gtest/gtest.h>

#include "core/level_flow_fixture.h"
#include "platform/physics.h"
#include "route/distance_calculator.h"
#include "route/final_destination.h"
#include "route/level_clear_controller.h"
#include "route/level_complete_ui_manager.h"
#include "route/passenger_feedback_controller.h"
#include "scenes/prefabs/destinations.h"

namespace {

using engine::GameObject;
using Row = LevelClearController::Row;

// One input of a results row with the points and the text it must give. The input is a float for
// all rows, even where the rule counts whole things.
struct RowCase {
  float input;
  int points;
  const char* text;
};

// The bands are 60 and up, 30 and up, 10 and up, above 0, and the penalty for 0 or less. Their
// lower edges belong to the better band.
TEST(LevelResultsRows, RemainingTime) {
  // The halves guard against rounding: 59.5 must stay at 150 points and 9.5 at 50, and even 0.1 s
  // left still earns points.
  const RowCase cases[] = {{75, 250, "+250 pts"},  {60, 250, "+250 pts"}, {59.5f, 150, "+150 pts"},
                           {30, 150, "+150 pts"},  {29, 100, "+100 pts"}, {10, 100, "+100 pts"},
                           {9.5f, 50, "+50 pts"},  {0.1f, 50, "+50 pts"}, {0, -100, "-100 pts"},
                           {-12, -100, "-100 pts"}};
  for (const auto& c : cases) {
    const Row r = LevelClearController::remainingTimeRow(c.input);
    EXPECT_EQ(r.points, c.points) << c.input;
    EXPECT_EQ(r.text, c.text) << c.input;
  }
}

TEST(LevelResultsRows, Satisfaction) {
  // Both edges, 80 and 30, are tested with the whole number below them: 79 drops from 800 to 200,
  // and 29 drops from 200 to a loss of 350.
  const RowCase cases[] = {{100, 800, "+800 pts"}, {80, 800, "+800 pts"},  {79, 200, "+200 pts"},
                           {30, 200, "+200 pts"},  {29, -350, "-350 pts"}, {0, -350, "-350 pts"}};
  for (const auto& c : cases) {
    const Row r = LevelClearController::satisfactionRow(c.input);
    EXPECT_EQ(r.points, c.points) << c.input;
    EXPECT_EQ(r.text, c.text) << c.input;
  }
}

TEST(LevelResultsRows, Fines) {
  // The bands are 0, 1 to 2, 3 to 5, and 6 or more; each edge is tested from both sides.
  const RowCase cases[] = {{0, 1000, "+1000 pts"}, {1, -150, "-150 pts"}, {2, -150, "-150 pts"}, {3, -300, "-300 pts"},
                           {5, -300, "-300 pts"},  {6, -500, "-500 pts"}, {11, -500, "-500 pts"}};
  for (const auto& c : cases) {
    // finesRow takes an int. The table's values are whole numbers, so the cast loses nothing.
    const Row r = LevelClearController::finesRow(static_cast<int>(c.input));
    EXPECT_EQ(r.points, c.points) << c.input;
    EXPECT_EQ(r.text, c.text) << c.input;
  }
}

TEST(LevelResultsRows, DistanceIsFifteenPointsAKilometreTruncated) {
  // 2.47 × 15 = 37.05, cut to 37.
  EXPECT_EQ(LevelClearController::distanceRow(2.47f).points, 37);
  EXPECT_EQ(LevelClearController::distanceRow(2.47f).text, "+37 pts");
  // 0.05 × 15 = 0.75. Rounding would give 1, so the 0 shows that the fraction is cut off.
  EXPECT_EQ(LevelClearController::distanceRow(0.05f).points, 0);
}

TEST(LevelResultsRows, CashIsTheLogOfThePointsTimesAFifthOfThem) {
  // The logarithm has no finite value at 0 and none below it, so such totals must give 0 before
  // the formula is reached.
  EXPECT_EQ(LevelClearController::cashFor(0), 0);
  EXPECT_EQ(LevelClearController::cashFor(-40), 0);
  EXPECT_EQ(LevelClearController::cashFor(4), 0); // a fifth of 4 is 0
  // The smallest total that pays: a fifth of 5 is 1, and ln 5 is about 1.61, which is cut to 1.
  EXPECT_EQ(LevelClearController::cashFor(5), static_cast<int>(std::log(5.0)));
  // A fifth of 2480 is 496 and ln 2480 is about 7.816; the product, about 3876.7, is cut to 3876.
  EXPECT_EQ(LevelClearController::cashFor(2480), 3876);
}

TEST(LevelResultsRows, RulesRecordAndItsChannel) {
  GameEventVRules channel("rules");
  // The arguments are the sprite name, the text shown and whether the rule was kept.
  channel.toAssign = LevelCompleteUIManager::Rules("Seatbelt", "Seat belt", true);
  EXPECT_EQ(channel.toAssign.text, "Seat belt");
  EXPECT_TRUE(channel.toAssign.value);
}

// The verdicts of a level folded into one row per rule: a rule broken once is broken, the
// rows keep the order the rules were first judged, and the count is of the row's own kind.
TEST(LevelResultsRules, VerdictsFoldIntoOneRowPerRule) {
  using R = LevelCompleteUIManager::Rules;
  struct Case {
    const char* name;
    std::vector<R> verdicts;
    std::vector<LevelCompleteUIManager::RuleRow> rows;
  };
  // In each expected row the last three values are the verdict, the times kept and the times
  // broken. In "kept then broken", GiveWay stays first although its breach comes after NoEntry; in
  // "broken then kept", two later successes do not repair the one breach.
  const Case cases[] = {
      {"nothing judged", {}, {}},
      {"kept twice",
       {R("Railway", "Train Pass", true), R("Railway", "Train Pass", true)},
       {{"Railway", "Train Pass", true, 2, 0}}},
      {"kept then broken",
       {R("GiveWay", "Give Way Signal", true), R("NoEntry", "Wrong Way", false),
        R("GiveWay", "Give Way Signal", false)},
       {{"GiveWay", "Give Way Signal", false, 1, 1}, {"NoEntry", "Wrong Way", false, 0, 1}}},
      {"broken then kept",
       {R("Night", "Lights", false), R("Night", "Lights", true), R("Night", "Lights", true)},
       {{"Night", "Lights", false, 2, 1}}},
  };
  for (const Case& c : cases) {
    const auto rows = LevelCompleteUIManager::rowsFor(c.verdicts);
    // Stops the test on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].sprite, c.rows[i].sprite) << c.name;
      EXPECT_EQ(rows[i].text, c.rows[i].text) << c.name;
      EXPECT_EQ(rows[i].kept, c.rows[i].kept) << c.name;
      EXPECT_EQ(rows[i].keptTimes, c.rows[i].keptTimes) << c.name;
      EXPECT_EQ(rows[i].brokenTimes, c.rows[i].brokenTimes) << c.name;
    }
  }
}

// The screen hears the channel while its dialogue is hidden, and stops when it is gone.
TEST(LevelResultsRules, TheScreenCollectsTheChannelWhileHidden) {
  // Held outside the inner block so that the channel outlives the engine and the screen listening
  // to it.
  auto channel = std::make_shared<GameEventVRules>("rules");
  {
    // This test has no fixture, so it owns its engine; leaving the block ends the scene and the
    // screen with it.
    engine::Engine eng;
    GameObject& dialogue = GameObject::create("Dialogue");
    // Hidden before the component is added, so listening cannot depend on the dialogue having been
    // active.
    dialogue.setActive(false);
    auto& screen = dialogue.addComponent<LevelCompleteUIManager>();
    screen.listen(channel);
    // Raise() takes no argument: listeners read toAssign, so it must be filled in first.
    channel->toAssign = LevelCompleteUIManager::Rules("NoEntry", "Wrong Way", false);
    channel->Raise();
    ASSERT_EQ(screen.verdicts().size(), 1u);
    EXPECT_EQ(screen.verdicts()[0].text, "Wrong Way");
    EXPECT_FALSE(screen.shown());
  }
  EXPECT_EQ(channel->ListenerCount(), 0) << "no dangling listener after the scene";
  // A screen still registered here would be called after its destruction.
  channel->Raise();
}

// Sets the figures that the results are computed from, then opens the panel as the game would, by
// activating it.
class ResultsScreenTest : public flow_testing::LevelFlowTest {
protected:
  ResultsScreenTest() { setMode(0, {.useTimer = true}); }

  // Builds the scene, sets the level's figures and shows the results screen.
  LevelClearController& show(float secondsLeft, float km, float satisfaction, int fines, int levelPoints) {
    // The scene comes first, because loading it ends the objects made before it; the figures are
    // then put into the running level.
    play(0);
    frames(2);
    timer->totalTime = secondsLeft;
    auto& d = GameObject::create("Distance").addComponent<DistanceCalculator>();
    // The results use the kilometre figure, so it is set directly without driving anywhere.
    d.tempDistance = km;
    auto& pf = GameObject::create("Passengers").addComponent<PassengerFeedBackController>();
    pf.satisfactionPercent = satisfaction;
    MessageSystemController::instance->finesCount = fines;
    points->myPoints = levelPoints;
    // Gives the new distance and passenger components a frame before the results read them.
    frames(1);
    auto& panel = GameObject::create("Results");
    // The controller must not run until its text fields are set, so the panel stays hidden while
    // it is wired.
    panel.setActive(false);
    auto& r = panel.addComponent<LevelClearController>();
    r.totalPointsText = &GameObject::create("Total").addComponent<platform::Text>();
    r.cashText = &GameObject::create("Cash").addComponent<platform::Text>();
    r.timePointsText = &GameObject::create("TimePoints").addComponent<platform::Text>();
    r.myRemainingTimeText = &GameObject::create("TimeLeft").addComponent<platform::Text>();
    // Read before activation, because showing the panel is what pays out. The tests compare the
    // difference, so the amount already stored does not matter.
    cashBefore = ProgressManager::GetCash();
    panel.setActive(true);
    frames(1);
    return r;
  }
  int cashBefore = 0;
};

TEST_F(ResultsScreenTest, TheWorkedExample) {
  // 45 s give 150, 2 km give 30, 85 percent give 800, no fines give 1000 and the level adds 500:
  // 2480 in all.
  LevelClearController& r = show(45, 2.0f, 85, 0, 500);
  EXPECT_EQ(r.points, 2480);
  EXPECT_EQ(r.totalPointsText->text, "2480 pts");
  EXPECT_EQ(r.cash, 3876);
  EXPECT_EQ(r.cashText->text, "3876 $");
  EXPECT_EQ(r.cashText->color, platform::colors::green);
  EXPECT_EQ(r.timePointsText->text, "+150 pts");
  EXPECT_EQ(r.myRemainingTimeText->color, platform::colors::white);
  EXPECT_EQ(ProgressManager::GetCash() - cashBefore, 3876);
  // The panel stays open for these frames, so an award paid on each frame would show up in the
  // difference.
  frames(10); // shown once: no second award
  EXPECT_EQ(ProgressManager::GetCash() - cashBefore, 3876);
}

TEST_F(ResultsScreenTest, NoTimeLeftIsRed) {
  // The other rows still bring the total to 2200, so the red checked here belongs to the time row
  // and not to a bad total.
  LevelClearController& r = show(0, 0, 85, 0, 500);
  EXPECT_EQ(r.timePointsText->text, "-100 pts");
  EXPECT_EQ(r.timePointsText->color, platform::colors::red);
  EXPECT_EQ(r.myRemainingTimeText->color, platform::colors::red);
}

TEST_F(ResultsScreenTest, ATotalOfZeroShowsNoCashInRedAndStoresNothing) {
  // -100 (no time) + 0 km + 800 + 1000 = 1700: the level's points bring it to 0.
  LevelClearController& r = show(0, 0, 85, 0, -1700);
  EXPECT_EQ(r.points, 0);
  // At exactly zero the two colours differ: the total is white and the cash is red.
  EXPECT_EQ(r.totalPointsText->color, platform::colors::white);
  EXPECT_EQ(r.cashText->text, "0 $");
  EXPECT_EQ(r.cashText->color, platform::colors::red);
  EXPECT_EQ(ProgressManager::GetCash(), cashBefore);
}

TEST_F(ResultsScreenTest, ATotalOfFourGivesNoCashInGreen) {
  // The rows come to 1700 as in the test above, and 1700 - 1696 leaves 4.
  LevelClearController& r = show(0, 0, 85, 0, -1696);
  EXPECT_EQ(r.points, 4);
  EXPECT_EQ(r.totalPointsText->color, platform::colors::green);
  EXPECT_EQ(r.cashText->text, "0 $");
  // The colour follows the points and not the cash: 4 points are above zero, so even "0 $" is
  // green.
  EXPECT_EQ(r.cashText->color, platform::colors::green);
  EXPECT_EQ(ProgressManager::GetCash(), cashBefore);
}

TEST_F(ResultsScreenTest, ALevelWithoutItsTimerSkipsTheTimeRow) {
  // Replaces the mode set by the constructor; show() calls play(0), so this has to come before it.
  setMode(0, {.useTimer = false});
  LevelClearController& r = show(0, 2.0f, 85, 0, 500);
  // show() still sets the remaining time to 0. If that row counted, its -100 would give 2230
  // instead of 2330.
  EXPECT_EQ(r.points, 30 + 800 + 1000 + 500);
  EXPECT_EQ(r.timePointsText->text, "");
}

// Career mode on level 0, with the arrival built by the same function that equips the scene's
// destinations.
class CareerArrivalTest : public flow_testing::LevelFlowTest {
protected:
  CareerArrivalTest() { setMode(0, {}); }
};

TEST_F(CareerArrivalTest, TheBusIsGlidedOntoTheStopAndTheLevelClearsAfterFourRealSeconds) {
  // Filled in by the hook, which captures them by reference; they are valid only once play(0) has
  // run it.
  NewCareerFinalDestination* arrival = nullptr;
  GameObject* burst = nullptr;
  beforeCreation = [&] {
    // The arrivals the route adds to the scene's destinations.
    scenes::addDestinationArrivals(destinations, *gc, *setup, *manager, {});
    // The arrival component exists only after addDestinationArrivals, so it is looked up here and
    // not earlier.
    arrival = setup->NewLevelCompleteObject->getComponent<NewCareerFinalDestination>();
    burst = arrival->particleEffect.get();
  };
  play(0);
  seconds(1.0);
  engine::VehiclePhysics* bus = engine::VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  // A collider on a child of the vehicle, as the bus body carries it.
  auto& body = GameObject::create("Body", &bus->transform());
  body.setTag("Player");
  auto& collider = body.addComponent<engine::BoxCollider>();
  collider.setTrigger(true);
  auto& other = GameObject::create("Stranger");
  other.setTag("Traffic");
  // Tried first, while the arrival is still unused: a wrong tag must not use it up.
  arrival->onTriggerEnter(other.addComponent<engine::BoxCollider>());
  EXPECT_FALSE(arrival->p);

  arrival->onTriggerEnter(collider);
  // p keeps the object that carried the tag, the child, while the freeze below acts on the vehicle
  // above it.
  EXPECT_EQ(arrival->p.get(), &body);
  // Frozen in the same call, so that physics does not work against the glide.
  EXPECT_TRUE(bus->rigidbody()->isKinematic());
  EXPECT_TRUE(burst->activeSelf());
  // Switched off so that physics reports no second arrival.
  EXPECT_FALSE(arrival->getComponent<engine::Collider>()->enabled());
  seconds(1.2);
  EXPECT_LT(engine::distance(bus->transform().position(), arrival->transform().position()), 0.05f);
  // At 1.2 s the glide is over but the level must not be cleared yet.
  EXPECT_EQ(clearsRaised, 0);
  // A second entry changes nothing.
  arrival->onTriggerEnter(collider);
  // Reaches 4.2 s after the first entry, just past the four-second wait. The repeated entry was
  // made by calling the handler directly, past the disabled collider, so a count of one shows that
  // the handler itself ignores it.
  seconds(3.0);
  EXPECT_EQ(clearsRaised, 1);
  EXPECT_EQ(gc->currentState, GameControllerScript::GameState::isLevelClear);
}

} // namespace

namespace {

// A parking area that must be held for a second. The tests report entering and leaving by calling
// its handlers, so the bus does not have to drive there.
class HoldInAreaTest : public flow_testing::LevelFlowTest {
protected:
  HoldInAreaTest() {
    setMode(0, {});
    beforeCreation = [this] {
      auto& area = GameObject::create("ParkingArea");
      area.transform().setPosition({0, 0, 250});
      hold = &area.addComponent<FinalDestination>();
      hold->MidPoint = area.transform();
      // The wait between the finished hold and the clearing of the level, which comes on top of
      // the one-second hold.
      hold->delaytime = 2.0f;
    };
  }
  // A tagged collider on a child of the player vehicle, facing the way the vehicle faces.
  engine::BoxCollider& playerCollider() {
    // The vehicle must already have spawned, since the pointer is used unchecked; both tests run
    // 1.5 s before calling this.
    engine::VehiclePhysics* bus = engine::VehiclePhysics::playerVehicle();
    auto& body = GameObject::create("Body", &bus->transform());
    body.setTag("Player");
    return body.addComponent<engine::BoxCollider>();
  }
  FinalDestination* hold = nullptr;
};

TEST_F(HoldInAreaTest, HoldingOneSecondClearsTheLevelAfterTheDelayAndLeavingResetsTheHold) {
  play(0);
  seconds(1.5);
  auto& c = playerCollider();
  hold->onTriggerEnter(c);
  EXPECT_TRUE(hold->startTimer);
  seconds(0.5);
  hold->onTriggerExit(c);
  EXPECT_FALSE(hold->startTimer);
  // Leaving sets the time back to 0 rather than pausing it.
  EXPECT_EQ(hold->timer, 0.0f);
  hold->onTriggerEnter(c); // starts again from 0
  // If the first 0.5 s had been kept, the hold would now stand at 1.1 s and the level would be
  // over.
  seconds(0.6);
  EXPECT_FALSE(hold->levelIsOver);
  EXPECT_GT(hold->timer, 0.5f);
  // Brings the second hold to 1.1 s, just past the second needed.
  seconds(0.5);
  EXPECT_TRUE(hold->levelIsOver);
  // The hold is complete, but the clear is raised only after delaytime.
  EXPECT_EQ(clearsRaised, 0);
  // A tenth more than the delay of 2 s.
  seconds(2.1);
  EXPECT_EQ(clearsRaised, 1);
}

TEST_F(HoldInAreaTest, ReverseParkingStartsOnlyWhenFacingBackwards) {
  play(0);
  seconds(1.5);
  // Read when the collider enters, so it can still be set after the scene is running.
  hold->reverseParking = true;
  auto& c = playerCollider();
  struct Case {
    float areaYaw; // the vehicle faces yaw 0 at the test's spawn
    bool starts;
  };
  // Exactly opposite is 180. A difference of 30 degrees from that still starts the timer and one
  // of 60 does not, so the limit lies between the two.
  for (const Case k : {Case{0, false}, Case{180, true}, Case{150, true}, Case{120, false}}) {
    // A started case leaves the flag set. Without this reset, the 120 case would see the true left
    // by the 150 case.
    hold->startTimer = false;
    // The collider's own yaw is added, so areaYaw is the angle between area and vehicle whichever
    // way the vehicle faces.
    hold->transform().setEulerAngles({0, k.areaYaw + c.transform().eulerAngles().y, 0});
    hold->onTriggerEnter(c);
    EXPECT_EQ(hold->startTimer, k.starts) << k.areaYaw;
  }
}

} // namespace
