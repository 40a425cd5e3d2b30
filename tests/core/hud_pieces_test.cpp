/*
 * Runs the HUD's small components one at a time: the level timer, the score and health display,
 * the points counter, a countdown with an explosion, flying coins and the reward label. A test
 * builds the objects a component refers to, often keeping its own object inactive until the
 * references are filled in, then steps simulated time and reads texts, object states or stored
 * values. Where a delay matters, the checks sit just before and just after it. Best scores and
 * reward amounts pass through the preference store that the fixture installs.
 */
#include <gtest/gtest.h>

#include "core/points_controller.h"
#include "core/pref_keys.h"
#include "core/reward_cash_text.h"
#include "core/spawn_animate_coins.h"
#include "core/time_controller.h"
#include "core/timer_controller.h"
#include "core/ui_manager.h"
#include "platform/preference_store.h"
#include "route/message_system_controller.h"
#include "route/mm_all_feedbacks_manager.h"
#include "support/engine_test.h"

namespace {

// Installs a preference store for the length of one test, so a value stored by one test cannot
// reach the next.
class HudTest : public testing_support::EngineTest {
protected:
  HudTest() { platform::PreferenceStore::install(&store); }
  ~HudTest() override {
    // The engine goes first, so objects that are torn down with it still find the store installed.
    // The store itself is a member and outlives this body.
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
  }
  platform::PreferenceStore store;
};

// A remaining time in seconds and the minutes and seconds text expected for it.
struct TimerTextCase {
  float seconds;
  const char* text;
};

class LevelTimerTextTest : public ::testing::TestWithParam<TimerTextCase> {};

TEST_P(LevelTimerTextTest, SecondsAreRoundedToTheNearestWithHalvesToEven) {
  EXPECT_EQ(TimeController::FormatLevelTime(GetParam().seconds), GetParam().text);
}

// 59.6 rounds to 60 and carries into the minute as 01:00. The halves go to the even neighbour:
// 62.5 gives 62 and 01:02, 63.5 gives 64 and 01:04, and 0.5 gives 00:00.
INSTANTIATE_TEST_SUITE_P(Cases, LevelTimerTextTest,
                         ::testing::Values(TimerTextCase{59.6f, "01:00"}, TimerTextCase{0.0f, "00:00"},
                                           TimerTextCase{65.0f, "01:05"}, TimerTextCase{59.4f, "00:59"},
                                           TimerTextCase{62.5f, "01:02"}, TimerTextCase{63.5f, "01:04"},
                                           TimerTextCase{0.5f, "00:00"}, TimerTextCase{600.0f, "10:00"}));

TEST_F(HudTest, TheLevelTimerCountsDownBlinksInTheLastTenSecondsAndStopsWritingAtZero) {
  engine::GameObject::create("Messages").addComponent<MessageSystemController>();
  auto& g = engine::GameObject::create("Timer");
  auto& text = g.addComponent<platform::Text>();
  auto& timer = g.addComponent<TimeController>();
  EXPECT_EQ(TimeController::instance.get(), &timer);
  EXPECT_EQ(text.text, "00:00");
  engine::LogCapture log;
  timer.totalTime = 12.0f;
  timer.startTimer = true;
  // 12 s less 1 s leaves 11 s, still above the ten-second mark, so no warning may be logged yet.
  seconds(1.0);
  EXPECT_EQ(text.text, "00:11");
  EXPECT_FALSE(log.contains("You are getting out of time."));
  // Now 2.5 s have passed and about 9.5 s remain. The warning is logged once on crossing ten and
  // must not repeat in later frames.
  seconds(1.5);
  EXPECT_EQ(log.count("You are getting out of time."), 1);
  EXPECT_TRUE(timer.isInvoking("turnon"));
  bool sawRed = false, sawBlack = false;
  // In each frame one flag is set, sawRed for red and sawBlack for any other colour. Both must be
  // set within 60 frames for the text to count as blinking.
  for (int i = 0; i < 60; ++i) {
    frames(1);
    (text.color == platform::colors::red ? sawRed : sawBlack) = true;
  }
  EXPECT_TRUE(sawRed && sawBlack) << "the text blinks";
  // More than 12 s have now run in total, so totalTime is negative while the text keeps its last
  // value instead of showing a negative time.
  seconds(10.0);
  EXPECT_LT(timer.totalTime, 0.0f) << "the time goes on below 0";
  EXPECT_EQ(text.text, "00:00");
  EXPECT_EQ(log.count("You are getting out of time."), 1);
}

TEST_F(HudTest, OvertakesWithinTwoSecondsDoubleUpAndALaterOneStartsAgain) {
  auto& feedbackObj = engine::GameObject::create("Feedbacks");
  int feedbacks = 0;
  feedbackObj.addComponent<MMAllFeedBacksManager>().CheckPointFeedback.addListener([&] { ++feedbacks; });
  auto& g = engine::GameObject::create("UI");
  // The object stays inactive until its references are set, so the component does not wake up with
  // empty fields.
  g.setActive(false);
  auto& ui = g.addComponent<UIManager>();
  ui.ScoreText = &engine::GameObject::create("Score").addComponent<platform::Text>();
  auto& right = engine::GameObject::create("Right");
  auto& rightText = right.addComponent<platform::Text>();
  ui.overTakePointsTextRight = &right;
  ui.overTakePointsTextLeft = &engine::GameObject::create("Left");
  g.setActive(true);
  frames(1);
  ui.showOverTakePointsRight();
  EXPECT_EQ(rightText.text, "100");
  // 1.9 s is inside the two-second window, so the second overtake is worth 200 and the score
  // becomes 300.
  seconds(1.9);
  ui.showOverTakePointsLeft();
  EXPECT_EQ(ui.score, 300) << "100 then 200";
  // 2.1 s is past the window, so the value falls back to 100 and the score becomes 400.
  seconds(2.1);
  ui.showOverTakePointsRight();
  EXPECT_EQ(rightText.text, "100");
  EXPECT_EQ(ui.score, 400);
  EXPECT_EQ(ui.ScoreText->text, "Score: 400");
  EXPECT_EQ(feedbacks, 3);
}

TEST_F(HudTest, HealthDropsOncePerWaitAndItsEndShowsTheGameOverWithTheBestScore) {
  // The stored best lies below the 300 scored later, so the end of the game has to replace it.
  store.setInt(PrefKeys::kHighestScore, 250);
  auto& g = engine::GameObject::create("UI");
  g.setActive(false);
  auto& ui = g.addComponent<UIManager>();
  auto& bar = engine::GameObject::create("Health").addComponent<platform::Slider>();
  bar.setValue(1.0f);
  ui.healthBar = &bar;
  auto& violation = engine::GameObject::create("Violation");
  auto& violationText = violation.addComponent<platform::Text>();
  ui.trafficViolation = &violation;
  ui.GameOverScoreText = &engine::GameObject::create("Over").addComponent<platform::Text>();
  ui.GameOverHigestScoreText = &engine::GameObject::create("Best").addComponent<platform::Text>();
  auto& panel = engine::GameObject::create("Panel");
  panel.setActive(false);
  ui.GameOvePanel = &panel;
  g.setActive(true);
  frames(1);
  ui.decreaseHealth(0.3f, 1.0f);
  // Only half of the 1 s wait has passed, so the next call must leave the bar at 0.7.
  seconds(0.5);
  ui.decreaseHealth(0.3f, 1.0f);
  EXPECT_NEAR(bar.value(), 0.7f, 1e-4f) << "the second call within the wait is ignored";
  EXPECT_EQ(violationText.text, "Warning!");
  // 1.1 s after the first hit the wait is over, and the bar goes from 0.7 to 0.4.
  seconds(0.6);
  ui.decreaseHealth(0.3f, 1.0f);
  EXPECT_NEAR(bar.value(), 0.4f, 1e-4f);
  EXPECT_FALSE(panel.activeSelf());
  ui.AddScore(300);
  seconds(1.1);
  // 0.4 is less than the 0.5 taken here, so the health runs out. The panel opens, time stops and
  // the best score is stored within this call, without another frame.
  ui.decreaseHealth(0.5f, 1.0f);
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(store.getInt(PrefKeys::kHighestScore), 300);
  EXPECT_EQ(ui.GameOverScoreText->text, "Score: 300");
  EXPECT_EQ(ui.GameOverHigestScoreText->text, "Highest Score: 300");
}

TEST_F(HudTest, PointsStartAt500AndFollowTheOperations) {
  auto& g = engine::GameObject::create("Points");
  auto& text = g.addComponent<platform::Text>();
  auto& points = g.addComponent<PointsController>();
  EXPECT_EQ(PointsController::instance.get(), &points);
  EXPECT_EQ(points.myPoints, 500);
  frames(1);
  points.setStartingPoints(300);
  EXPECT_EQ(text.text, "300");
  points.IncPoints(50);
  // 300 + 50 - 500 = -150, and the text follows the value below zero.
  points.DecPoints(500);
  EXPECT_EQ(points.myPoints, -150) << "no lower bound";
  EXPECT_EQ(text.text, "-150");
}

TEST_F(HudTest, TheCountdownExplodesAndRunsItsResponseAfterTwoAndAHalfRealSeconds) {
  auto& g = engine::GameObject::create("Countdown");
  g.setActive(false);
  auto& countdown = g.addComponent<TimerController>();
  countdown.timeRemaining = 1.0f;
  auto& text = engine::GameObject::create("Text").addComponent<platform::Text>();
  // The label starts hidden, so finding it active after the first frame shows that the countdown
  // turned it on.
  text.gameObject().setActive(false);
  countdown.text = &text;
  auto& car = engine::GameObject::create("Car");
  auto& explosion = engine::GameObject::create("Explosion");
  explosion.setActive(false);
  countdown.carRenderer = &car;
  countdown.explosion = &explosion;
  int timeUps = 0;
  countdown.onTimeUp.addListener([&] { ++timeUps; });
  g.setActive(true);
  frames(1);
  EXPECT_TRUE(text.gameObject().activeSelf());
  // About one second is left, yet the text reads 00:00. This display does not round to the nearest
  // second as the level timer does.
  EXPECT_EQ(text.text, "00:00");
  seconds(1.0);
  EXPECT_TRUE(countdown.alreadyCompleted);
  EXPECT_FALSE(car.activeSelf());
  EXPECT_TRUE(explosion.activeSelf());
  engine::Time::setTimeScale(0.0f); // real time: the wait goes on while paused
  // 2.4 s and then 0.2 s more enclose the 2.5 s wait. The further 3 s below show that the response
  // does not run again.
  seconds(2.4);
  EXPECT_EQ(timeUps, 0);
  seconds(0.2);
  EXPECT_EQ(timeUps, 1);
  seconds(3.0);
  EXPECT_EQ(timeUps, 1);
}

TEST_F(HudTest, CoinsFlyToTheCounterAndAreDestroyedWhenTheLastHasArrived) {
  auto& from = engine::GameObject::create("From");
  auto& to = engine::GameObject::create("To");
  to.transform().setPosition({100, 50, 0});
  auto& g = engine::GameObject::create("Coins");
  auto& coins = g.addComponent<SpawnAnimateCoins>();
  coins.coinsInglePrefab =
      engine::makeTemplate("Coin", []() -> engine::GameObject& { return engine::GameObject::create("Coin"); });
  coins.toSpawnLocation = &from.transform();
  coins.destinationLocation = &to.transform();
  // The coins leave 0.25 s apart and fly for 2 s: the first arrives at 2.0 s, the third leaves at
  // 0.5 s and arrives at 2.5 s.
  coins.coinsCount = 3;
  coins.SpawnCoins();
  ASSERT_EQ(coins.coinsInst.size(), 3u);
  for (const auto& c : coins.coinsInst) {
    EXPECT_EQ(c->transform().parent(), &from.transform());
    EXPECT_LE(std::abs(c->transform().position().x), 10.0f);
    EXPECT_EQ(c->transform().position().z, 0.0f);
  }
  // At 2.4 s the first coin has arrived and the third is still on its way. The next 0.2 s pass the
  // 2.5 s at which all are destroyed.
  seconds(2.4);
  EXPECT_LT(engine::distance(coins.coinsInst[0]->transform().position(), to.transform().position()), 0.01f);
  EXPECT_GT(engine::distance(coins.coinsInst[2]->transform().position(), to.transform().position()), 0.01f)
      << "the last coin leaves 0.5 s later";
  seconds(0.2);
  for (const auto& c : coins.coinsInst) EXPECT_FALSE(c) << "destroyed after (3 - 1) x 0.25 + 2 s";
}

TEST_F(HudTest, TheRewardLabelShowsTheRewardAmount) {
  auto& g = engine::GameObject::create("Reward");
  g.setActive(false);
  auto& text = g.addComponent<platform::Text>();
  g.addComponent<RewardCashText>();
  g.setActive(true);
  // Nothing is stored yet, so the label shows its default amount.
  EXPECT_EQ(text.text, "+ 2000");
  store.setInt(PrefKeys::kRewardedAdMultiple, 3500);
  // The label takes up the stored amount when it is enabled, so the object is switched off and on
  // after the change.
  g.setActive(false);
  g.setActive(true);
  EXPECT_EQ(text.text, "+ 3500");
}

} // namespace
