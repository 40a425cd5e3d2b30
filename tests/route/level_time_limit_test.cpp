// A timed level fails when its countdown runs out; reaching the destination in time stops the
// countdown, so the celebration before the clear cannot run the level out of time.

#include <gtest/gtest.h>

#include "core/level_flow_fixture.h"
#include "platform/physics.h"
#include "route/final_destination.h"

namespace {

using engine::GameObject;
using State = GameControllerScript::GameState;

class LevelTimeLimitTest : public flow_testing::LevelFlowTest {
protected:
  // Opens level 0, lets play begin and starts the engine (which starts a timed level's clock).
  void startLevel(bool timed, int levelTime) {
    setMode(0, {.useTimer = timed, .levelTime = levelTime});
    play(0);
    seconds(1.0);
    ASSERT_EQ(gc->currentState, State::isGamePlay);
    gc->StartEngineNow();
  }
  // A tagged collider on a child of the player vehicle, as the bus body carries it.
  engine::BoxCollider& playerCollider() {
    engine::VehiclePhysics* bus = engine::VehiclePhysics::playerVehicle();
    auto& body = GameObject::create("Body", &bus->transform());
    body.setTag("Player");
    return body.addComponent<engine::BoxCollider>();
  }
};

TEST_F(LevelTimeLimitTest, ATimedLevelFailsOnceWhenItsTimeRunsOutAndAnUntimedOneNever) {
  struct Case {
    bool timed;
    int levelTime;
    double playFor;
    bool fails;
  } cases[] = {{true, 3, 2.8, false}, {true, 3, 3.2, true}, {false, 3, 70.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.timed ? "timed " : "untimed ") << c.playFor << " s");
    restartEngine();
    failsRaised = 0;
    engine::LogCapture log;
    startLevel(c.timed, c.levelTime);
    seconds(c.playFor);
    EXPECT_EQ(gc->currentState, c.fails ? State::isGameOver : State::isGamePlay);
    EXPECT_EQ(failsRaised, c.fails ? 1 : 0);
    EXPECT_EQ(gc->gameOverDialogue->activeSelf(), c.fails);
    if (!c.fails) continue;
    EXPECT_TRUE(log.contains("F_L_0"));
    seconds(5.0);
    EXPECT_EQ(failsRaised, 1) << "the time going on below 0 fails nothing more";
    EXPECT_LT(timer->totalTime, 0.0f);
  }
}

TEST_F(LevelTimeLimitTest, TheClockStandsStillWhilePaused) {
  startLevel(true, 3);
  seconds(1.0);
  gc->pauseGame();
  seconds(5.0);
  EXPECT_EQ(gc->currentState, State::isPause);
  gc->pauseElements(2);
  seconds(1.5);
  EXPECT_EQ(gc->currentState, State::isGamePlay);
  seconds(1.0);
  EXPECT_EQ(gc->currentState, State::isGameOver);
}

TEST_F(LevelTimeLimitTest, ALevelClearedBeforeItsTimeRunsOutIsNotFailed) {
  startLevel(true, 3);
  gc->LevelClear();
  seconds(5.0);
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_EQ(failsRaised, 0);
}

TEST_F(LevelTimeLimitTest, ArrivingAtTheCareerDestinationInTimeStopsTheClock) {
  NewCareerFinalDestination* arrival = nullptr;
  beforeCreation = [&] {
    GameObject& dest = *setup->NewLevelCompleteObject;
    dest.addComponent<engine::BoxCollider>().setTrigger(true);
    arrival = &dest.addComponent<NewCareerFinalDestination>();
    arrival->levelManager = setup;
  };
  startLevel(true, 4);
  seconds(2.0);
  arrival->onTriggerEnter(playerCollider());
  const float left = timer->totalTime;
  EXPECT_GT(left, 1.5f);
  EXPECT_FALSE(timer->startTimer);
  seconds(4.5); // the 4 s celebration outlasts the time that was left
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_EQ(failsRaised, 0);
  EXPECT_EQ(clearsRaised, 1);
  EXPECT_FLOAT_EQ(timer->totalTime, left) << "the results screen scores the time left at the arrival";
}

TEST_F(LevelTimeLimitTest, HoldingInTheAreaInTimeStopsTheClock) {
  FinalDestination* hold = nullptr;
  beforeCreation = [&] {
    setup->holdInAreaLevels = {allLevels[0]};
    GameObject& area = *setup->LevelCompleteObject;
    hold = &area.addComponent<FinalDestination>();
    hold->MidPoint = area.transform();
    hold->delaytime = 2.0f;
  };
  startLevel(true, 3);
  hold->onTriggerEnter(playerCollider());
  seconds(1.2);
  ASSERT_TRUE(hold->levelIsOver);
  EXPECT_FALSE(timer->startTimer);
  seconds(2.5); // the delay before the clear outlasts the time that was left
  EXPECT_EQ(gc->currentState, State::isLevelClear);
  EXPECT_EQ(failsRaised, 0);
}

} // namespace
