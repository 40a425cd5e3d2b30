// The passengers' satisfaction steps, rewards, the meal, hunger and its fine, the smiley and
// what the passengers and the driver say.

#include <array>
#include <string>
#include <vector>

#include "passengers/passenger_fixture.h"

namespace {

using passengers_test::PassengersTest;

// Checks how the satisfaction, the deduction multiplier and the hunger gauge move, and which
// fines, points and talk follow from them. The tests set the controller's counters directly, call
// one of its methods and step the simulated clock past the delays. useHunger starts two repeating
// timers, one that raises hunger and one that looks at it for fines and talk, and both act only
// while checkHunger is set and somebody is seated. What is said varies from run to run, so the
// texts are compared with a list of allowed lines.
constexpr std::array<const char*, 6> kHungerMsgs = {"Please stop at hotel, I need to use rest room.",
                                                    "I am feeling very thirsty.",
                                                    "I am feeling very hungry.",
                                                    "I hope there's restaurant nearby.",
                                                    "I need to use rest room.",
                                                    "we want to eat something"};
constexpr std::array<const char*, 4> kScared = {"We are really scared.", "Please drive carefully.",
                                                "Hoping we will reach our destination safe & sound.",
                                                "I am feeling very Scared."};

TEST_F(PassengersTest, DeductionsGrowInStepsAndARewardLowersTheMultiplier) {
  struct Step {
    bool reward;
    int satisfaction, decCounter;
  };
  // 100 - 10 - 20 - 30 - 40 (clamped at 0), then +10 with the multiplier back to 3.
  const std::vector<Step> steps = {{false, 90, 2}, {false, 70, 3}, {false, 40, 4},
                                   {false, 0, 4},  {true, 10, 3},  {false, 0, 4}};
  // A deduction costs ten times the multiplier, which then rises by one up to 4. The last step
  // follows the reward, so it takes 3 x 10 from 10, stops at 0 and brings the multiplier back to
  // 4.
  for (const Step& s : steps) {
    if (s.reward)
      pf->incrementPassengersSatisfactionPoint(0);
    else
      pf->deductPassengersSatisfactionPoint(0);
    // Even with a delay of 0 the change is given one frame before the gauge is read.
    frames(1);
    EXPECT_EQ(pf->satisfactionPercent, s.satisfaction);
    EXPECT_EQ(pf->decCounter, s.decCounter);
    EXPECT_EQ(pf->PassengersSatisfactionPercentText->text, std::to_string(s.satisfaction) + "%");
  }
}

TEST_F(PassengersTest, ADeductionWaitsItsDelayAndThePassengersComplainTwoSecondsLater) {
  pf->deductPassengersSatisfactionPoint(1.0f);
  seconds(0.9);
  EXPECT_EQ(pf->satisfactionPercent, 100);
  seconds(0.2);
  EXPECT_EQ(pf->satisfactionPercent, 90);
  EXPECT_TRUE(pf->psngrFeedBacksMsgsText->text.empty());
  // The deduction landed at 1.0 s, so the complaint is due at 3.0 s and the clock now reaches 3.2
  // s.
  seconds(2.1);
  const std::array<const char*, 3> high = {"My coffee just spilled on me.", "I am feeling very dizzy.",
                                           "Hoping we will reach our destination safe & sound."};
  EXPECT_TRUE(oneOf(pf->psngrFeedBacksMsgsText->text, high)) << pf->psngrFeedBacksMsgsText->text;
  // An assertion that ends the test, because front() on an empty list is undefined. The same line
  // must appear in the speech bubble and in the chat.
  ASSERT_FALSE(chatTexts().empty());
  EXPECT_EQ(chatTexts().front(), pf->psngrFeedBacksMsgsText->text);
}

TEST_F(PassengersTest, TheMealKeepsTheMultiplierAtTwoAtMost) {
  struct Case {
    int before, after, satisfaction, satisfactionAfter;
  };
  // The meal adds 50 to the satisfaction, capped at 100, so 60 gives 100 and not 110. The
  // multiplier drops by one and is then held between 1 and 2: 4 gives 2, 2 gives 1, and 1 stays.
  for (const Case& c : std::vector<Case>{{4, 2, 20, 70}, {3, 2, 60, 100}, {2, 1, 0, 50}, {1, 1, 100, 100}}) {
    pf->decCounter = c.before;
    pf->satisfactionPercent = c.satisfaction;
    pf->hungerPercent = 70;
    pf->restaurantSucessfullyEating();
    EXPECT_EQ(pf->decCounter, c.after) << "from " << c.before;
    EXPECT_EQ(pf->satisfactionPercent, c.satisfactionAfter);
    EXPECT_EQ(pf->hungerPercent, 0);
    EXPECT_EQ(pf->PassengersHungerPercentText->text, "0%");
  }
}

TEST_F(PassengersTest, HungerRestartsTenSecondsAfterTheMealWithTheLevelsPeriod) {
  seats->TotalPassengerSittingInBus = 1;
  pf->checkHunger = true;
  // The meal call takes no period, so the restarted timer needs the level's value. With 0.5 the
  // steps after the meal fall at 15, 15.5 and 16 s.
  level->hungerCalculatorCaller = 0.5f;
  pf->useHunger(0.5f);
  seconds(5.1);
  EXPECT_EQ(pf->hungerPercent, 1);
  pf->restaurantSucessfullyEating();
  seconds(14.9);
  EXPECT_EQ(pf->hungerPercent, 0) << "no hunger within ten seconds and the first five after";
  // The gauge is still 0 here, but the timer is already waiting for its first step.
  EXPECT_TRUE(pf->isInvoking("hungerCalculator"));
  seconds(1.2);
  EXPECT_GE(pf->hungerPercent, 2);
}

// A starting hunger and seat count, with whether each look at the hunger should bring a fine and a
// talk.
struct HungerCase {
  int hunger, seated;
  bool fine, message;
};

class HungerFeedbackTest : public PassengersTest, public ::testing::WithParamInterface<HungerCase> {};

TEST_P(HungerFeedbackTest, EveryFifteenSecondsAFineAboveNinetyAndATalkFromFifty) {
  const HungerCase& c = GetParam();
  seats->TotalPassengerSittingInBus = c.seated;
  pf->checkHunger = true;
  pf->hungerPercent = c.hunger;
  pf->useHunger(1000.0f); // one hunger step at 5 s, then none during the test
  seconds(5.1);
  for (int round = 1; round <= 2; ++round) {
    // The looks come at about 5 s and 20 s, and the checks run just after them, so the expected
    // totals grow with the round: 450 points after the first fine and 400 after the second.
    const int fines = c.fine ? round : 0;
    EXPECT_EQ(messages->finesCount, fines);
    EXPECT_EQ(points->myPoints, 500 - 50 * fines);
    if (fines > 0) {
      EXPECT_EQ(points->myPointsText->text, std::to_string(points->myPoints));
    }
    // A hunger fine costs a flat 10 and leaves the multiplier at 1. Ordinary deductions would have
    // cost 10 and then 20.
    EXPECT_EQ(pf->satisfactionPercent, 100 - 10 * fines);
    EXPECT_EQ(pf->decCounter, 1);
    if (c.fine) {
      EXPECT_EQ(messages->Msgtext->text, "Not stopping at resturant fine: -50pts");
    }
    // The chat keeps every line while the bubble holds the latest, so the number of talks is
    // counted in the chat.
    EXPECT_EQ(static_cast<int>(chatTexts().size()), c.message ? round : 0);
    if (c.message) {
      EXPECT_TRUE(oneOf(pf->psngrFeedBacksMsgsText->text, kHungerMsgs));
    }
    seconds(15.0);
  }
}

// The one hunger step at 5 s must not carry a case over a limit: 48 becomes 49, still below the 50
// where talk begins. The last case has enough hunger for a fine but an empty bus, so nothing
// happens.
INSTANTIATE_TEST_SUITE_P(Hunger, HungerFeedbackTest,
                         ::testing::Values(HungerCase{91, 2, true, true}, HungerCase{70, 2, false, true},
                                           HungerCase{48, 2, false, false}, HungerCase{91, 0, false, false}));

TEST_F(PassengersTest, WithCheckHungerClearedHungerAndTheFineStandStill) {
  seats->TotalPassengerSittingInBus = 3;
  pf->checkHunger = false;
  pf->hungerPercent = 95;
  pf->useHunger(0.5f);
  // Long enough for several looks with hunger above ninety and passengers seated, so only the
  // cleared flag can be holding the fine back.
  seconds(40);
  EXPECT_EQ(pf->hungerPercent, 95);
  EXPECT_EQ(messages->finesCount, 0);
  EXPECT_EQ(points->myPoints, 500);
  // Clearing the flag leaves both timers running without effect, which is why setting it again
  // needs no new useHunger call.
  EXPECT_TRUE(pf->isInvoking("hungerCalculator"));
  EXPECT_TRUE(pf->isInvoking("hungerFeedBacks"));
  pf->checkHunger = true;
  seconds(0.6);
  EXPECT_GT(pf->hungerPercent, 95) << "the running timer steps again once checkHunger is set";
}

TEST_F(PassengersTest, HungerGrowsToAHundredAndTintsTheIcon) {
  seats->TotalPassengerSittingInBus = 1;
  pf->checkHunger = true;
  pf->hungerPercent = 4;
  pf->useHunger(0.1f);
  struct Tint {
    int hunger;
    platform::Color colour;
  };
  seconds(5.01);
  // The values sit on both sides of each colour change: white up to 5, green from 6 to 49, yellow
  // from 50 to 90, red from 91. Starting at 4, the first step at 5 s gives the 5.
  for (const Tint& t : std::vector<Tint>{{5, platform::colors::white},
                                         {6, platform::colors::green},
                                         {49, platform::colors::green},
                                         {50, platform::colors::yellow},
                                         {90, platform::colors::yellow},
                                         {91, platform::colors::red}}) {
    while (pf->hungerPercent < t.hunger) frames(1);
    // Running frame by frame stops at the first value that reaches the target, so a gauge that
    // skipped a number would fail here.
    EXPECT_EQ(pf->hungerPercent, t.hunger);
    EXPECT_EQ(pf->hungerImage->color, t.colour) << t.hunger;
  }
  // Five seconds at 0.1 s a step is about 50 steps, which would pass 140 from 91 without the cap.
  seconds(5);
  EXPECT_EQ(pf->hungerPercent, 100);
  EXPECT_EQ(pf->PassengersHungerPercentText->text, "100%");
}

TEST_F(PassengersTest, ANonPositiveHungerPeriodStepsOnceASecond) {
  seats->TotalPassengerSittingInBus = 1;
  pf->checkHunger = true;
  // A period of 0 falls back to one second, so the steps come at 5, 6 and 7 s and the gauge reads
  // 3 at 7.01 s.
  pf->useHunger(0.0f);
  seconds(5.01);
  EXPECT_EQ(pf->hungerPercent, 1);
  seconds(2.0);
  EXPECT_EQ(pf->hungerPercent, 3);
}

TEST_F(PassengersTest, HungerSwitchedOffForGoodNeverRunsAgain) {
  seats->TotalPassengerSittingInBus = 1;
  pf->checkHunger = true;
  pf->useHunger(0.5f);
  pf->makeHungerCheckingCompletelyDisable();
  EXPECT_FALSE(pf->checkHunger);
  // Neither setting the flag again nor a new useHunger call undoes the switch-off, unlike a plain
  // clearing of checkHunger.
  pf->checkHunger = true;
  pf->useHunger(0.5f);
  seconds(10);
  EXPECT_EQ(pf->hungerPercent, 0);
  EXPECT_FALSE(pf->isInvoking("hungerCalculator"));
}

TEST_F(PassengersTest, TheSmileyFollowsTheSatisfaction) {
  struct Case {
    int satisfaction;
    std::string smiley;
  };
  // The limits belong to the better face: 80 is still satisfied and 30 is still average.
  for (const Case& c : std::vector<Case>{{100, pf->SatisfiedSmiley},
                                         {80, pf->SatisfiedSmiley},
                                         {79, pf->AverageSmiley},
                                         {30, pf->AverageSmiley},
                                         {29, pf->AngrySmiley},
                                         {0, pf->AngrySmiley}}) {
    pf->satisfactionPercent = c.satisfaction;
    pf->UpdatePassengersSatisfaction();
    EXPECT_EQ(pf->PassengersSatisfactionImage->sprite, c.smiley) << c.satisfaction;
    EXPECT_EQ(pf->PassengersSatisfactionPercentText->text, std::to_string(c.satisfaction) + "%");
  }
}

TEST_F(PassengersTest, ARewardAtAverageSatisfactionBringsAnAverageTalkAndNoneWhenAngry) {
  pf->satisfactionPercent = 50;
  pf->incrementPassengersSatisfactionPoint(0);
  seconds(1.6);
  EXPECT_TRUE(oneOf(pf->psngrFeedBacksMsgsText->text, kScared)) << pf->psngrFeedBacksMsgsText->text;
  // The reward lifts 0 to 10, which is still in the angry range below 30, so no talk may follow.
  pf->satisfactionPercent = 0;
  pf->incrementPassengersSatisfactionPoint(0);
  const auto before = chatTexts().size();
  // Longer than the 1.6 s within which the average talk arrived above.
  seconds(2);
  EXPECT_EQ(chatTexts().size(), before);
}

TEST_F(PassengersTest, TheDriverGreetsInTheChatOnlyWithTheDriversPicture) {
  pf->showDriverStartingMSgs();
  const std::array<const char*, 6> greetings = {"Welcome on the bus guys.",
                                                "Please fasten your seat belts.",
                                                "Welcome on board, please fasten your seat belts.",
                                                "Welcome guys, I hope you will enjoy the trip.",
                                                "Welcome guys, Soon we will reach our destination.",
                                                "Welcome guys, Please fasten your seat belts."};
  ASSERT_EQ(chatTexts().size(), 1u);
  EXPECT_TRUE(oneOf(chatTexts()[0], greetings)) << chatTexts()[0];
  EXPECT_TRUE(pf->psngrFeedBacksMsgsText->text.empty());
  // In a chat entry the first child is the picture and the second the text. The name "Driver" was
  // set on the chat by the fixture.
  engine::Transform* msg = chat->MsgContainerParent->child(0);
  EXPECT_EQ(msg->child(0)->gameObject().getComponent<platform::Image>()->sprite, "Driver");
}

TEST_F(PassengersTest, TheTimedRewardNeedsSeatedPassengers) {
  pf->satisfactionPercent = 50;
  pf->givePointsIfNoPointsDeducted();
  EXPECT_EQ(points->myPoints, 500);
  EXPECT_EQ(pf->satisfactionPercent, 50);
  // With one passenger seated the same call gives 200 points and 10 satisfaction at once, without
  // a frame in between.
  seats->TotalPassengerSittingInBus = 1;
  pf->givePointsIfNoPointsDeducted();
  EXPECT_EQ(points->myPoints, 700);
  EXPECT_EQ(points->myPointsText->text, "700");
  EXPECT_EQ(pf->satisfactionPercent, 60);
}

} // namespace
