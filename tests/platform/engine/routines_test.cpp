/*
 * Checks when routines, which are coroutines owned by a behaviour, run, wait, stop and end.
 * Waiter's routines add a line to its log at each step; tests start them, step frames or seconds,
 * and compare the log. Starting a routine runs it to its first wait before the call returns, and
 * frames carry it on from there. Steps such as 0.55 or 1.05 seconds go slightly past a wait so
 * that its end falls inside them.
 */
#include <gtest/gtest.h>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct Waiter : Behaviour {
  std::vector<std::string> log;
  bool flag = false;

  Routine scaledThenReal() {
    co_await waitSeconds(1.0f);
    log.push_back("scaled");
    co_await waitRealSeconds(1.0f);
    log.push_back("real");
  }
  Routine realOnly(float s) {
    co_await waitRealSeconds(s);
    log.push_back("real");
  }
  Routine frames(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("f" + std::to_string(Time::frameCount()));
      co_await nextFrame();
    }
  }
  Routine until() {
    // The condition reads the member through this, so the waiter has to exist for as long as the
    // routine can be resumed.
    co_await waitUntil([this] { return flag; });
    log.push_back("until");
  }
  Routine child() {
    log.push_back("child-start");
    co_await waitSeconds(0.5f);
    log.push_back("child-end");
  }
  Routine parent() {
    log.push_back("parent-start");
    co_await child();
    log.push_back("parent-end");
  }
  Routine blinker() {
    // Never finishes by itself, which lets the tests tell a stopped routine from a completed one.
    // It logs blink0 at once, then one line per half second.
    for (int i = 0;; ++i) {
      log.push_back("blink" + std::to_string(i));
      co_await waitSeconds(0.5f);
    }
  }
  Routine thrower() {
    // Waiting first makes the exception arise while a frame is being stepped, not inside
    // startRoutine.
    co_await nextFrame();
    throw std::runtime_error("routine failed");
  }
};

class RoutinesTest : public EngineTest {
protected:
  // Creates the waiter on the first call and returns the same one afterwards, so repeated calls
  // within a test share one log.
  Waiter& w() {
    if (!w_) w_ = &GameObject::create("waiter").addComponent<Waiter>();
    return *w_;
  }
  Waiter* w_ = nullptr;
};

TEST_F(RoutinesTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  w().startRoutine(w().scaledThenReal());
  Time::setTimeScale(0.0f);
  seconds(3);
  EXPECT_TRUE(w().log.empty());
  // A second waiter has its own log, so its real-time wait can end while the first is still held
  // at its scaled wait.
  auto& other = GameObject::create("o").addComponent<Waiter>();
  other.startRoutine(other.realOnly(1.0f));
  seconds(1.05);
  EXPECT_EQ(other.log, std::vector<std::string>{"real"});
  Time::setTimeScale(1.0f);
  seconds(1.05);
  EXPECT_EQ(w().log, std::vector<std::string>{"scaled"});
  Time::setTimeScale(0.0f);
  seconds(1.05);
  EXPECT_EQ(w().log, (std::vector<std::string>{"scaled", "real"}));
}

TEST_F(RoutinesTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  frames(1);
  // The routine logs its first entry inside startRoutine, before another frame, so that entry
  // carries this same frame number.
  const auto start = Time::frameCount();
  w().startRoutine(w().frames(3));
  EXPECT_EQ(w().log.size(), 1u);
  frames(5);
  EXPECT_EQ(w().log, (std::vector<std::string>{"f" + std::to_string(start), "f" + std::to_string(start + 1),
                                               "f" + std::to_string(start + 2)}));
}

TEST_F(RoutinesTest, StopsWhenItsObjectIsDeactivatedButNotWhenTheBehaviourIsDisabled) {
  w().startRoutine(w().blinker());
  w().setEnabled(false);
  seconds(0.55);
  // blink0 came at the start and blink1 after 0.5 seconds, making two entries.
  EXPECT_EQ(w().log.size(), 2u) << "disabling the behaviour keeps its routines";
  w().gameObject().setActive(false);
  // Switching the object back on does not revive the routine; a live one would have added more
  // lines in the two seconds that follow.
  w().gameObject().setActive(true);
  seconds(2);
  EXPECT_EQ(w().log.size(), 2u);
}

TEST_F(RoutinesTest, AStoppedStoredRoutineResumesWhereItStopped) {
  RoutineHandle h = w().startRoutine(w().blinker());
  seconds(0.55);
  ASSERT_EQ(w().log.back(), "blink1");
  w().stopRoutine(h);
  EXPECT_FALSE(h.running());
  seconds(3);
  EXPECT_EQ(w().log.back(), "blink1");
  // The loop counter lives in the suspended coroutine, which the handle keeps. After blink1 the
  // next line is blink2, logged inside this call with no further wait.
  w().startRoutine(h);
  EXPECT_EQ(w().log.back(), "blink2") << "resumed after its last wait, not from the beginning";
  EXPECT_TRUE(h.running());
  w().stopAllRoutines();
  seconds(1);
  EXPECT_EQ(w().log.back(), "blink2");
}

TEST_F(RoutinesTest, WaitUntilAndNestedRoutines) {
  w().startRoutine(w().until());
  frames(3);
  EXPECT_TRUE(w().log.empty());
  w().flag = true;
  frames(1);
  EXPECT_EQ(w().log, std::vector<std::string>{"until"});
  w().log.clear();
  RoutineHandle h = w().startRoutine(w().parent());
  // The parent runs straight into the child, so both lines appear before any frame; parent-end has
  // to wait for the child to finish.
  EXPECT_EQ(w().log, (std::vector<std::string>{"parent-start", "child-start"}));
  seconds(0.6);
  EXPECT_EQ(w().log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
  EXPECT_TRUE(h.done());
}

TEST_F(RoutinesTest, DestroyedObjectEndsItsRoutinesAndExceptionsAreLogged) {
  LogCapture log;
  w().startRoutine(w().thrower());
  frames(2);
  EXPECT_TRUE(log.contains("routine failed"));
  auto& doomed = GameObject::create("doomed").addComponent<Waiter>();
  RoutineHandle h = doomed.startRoutine(doomed.blinker());
  destroy(&doomed.gameObject());
  // Destruction happens at the end of this frame, and the handle, which outlives the behaviour,
  // must then report that nothing is running.
  frames(1);
  EXPECT_FALSE(h.running());
  seconds(2); // must not touch the destroyed behaviour
}

TEST_F(RoutinesTest, ARoutineCannotStartOnAnInactiveObject) {
  LogCapture log;
  w().gameObject().setActive(false);
  RoutineHandle h = w().startRoutine(w().blinker());
  EXPECT_FALSE(h);
  // A routine that had started would already have logged blink0, so the empty log shows that its
  // body was never entered.
  EXPECT_TRUE(w().log.empty());
  EXPECT_TRUE(log.contains("inactive"));
}

} // namespace
