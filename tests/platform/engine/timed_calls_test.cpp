/*
 * Tests calls that a behaviour schedules by name to run later, once or repeatedly. Each test
 * schedules lambdas on a component, advances the engine by frames or seconds and looks at what the
 * lambdas recorded. Delays run on scaled game time and are checked once per frame of 0.02 s, so a
 * call can come up to one frame late. Names serve for queries and cancelling, and several pending
 * calls may share one.
 */
#include <gtest/gtest.h>

#include "support/engine_test.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct Caller : Behaviour {};

class TimedCallsTest : public EngineTest {
protected:
  // Creates the component on first use and returns the same one afterwards. Scheduling, querying
  // and cancelling must go through one component, as each holds its own pending calls.
  Caller& caller() {
    if (!caller_) caller_ = &GameObject::create("caller").addComponent<Caller>();
    return *caller_;
  }
  Caller* caller_ = nullptr;
};

TEST_F(TimedCallsTest, FiresAfterItsDelayOnScaledTime) {
  double firedAt = -1;
  caller().invoke("InititateGameplay", 0.5f, [&] { firedAt = Time::time(); });
  EXPECT_TRUE(caller().isInvoking("InititateGameplay"));
  seconds(0.48);
  EXPECT_LT(firedAt, 0);
  seconds(0.04);
  // The tolerance is slightly more than one 0.02 s frame, the granularity at which calls fire.
  EXPECT_NEAR(firedAt, 0.5, 0.021);
  EXPECT_FALSE(caller().isInvoking("InititateGameplay"));
}

TEST_F(TimedCallsTest, StandsStillWhileTheTimeScaleIsZero) {
  int fired = 0, repeats = 0;
  caller().invoke("closeReverse", 1.0f, [&] { ++fired; });
  caller().invokeRepeating("turnon", 0.0f, 0.5f, [&] { ++repeats; });
  seconds(0.5);
  const int repeatsBefore = repeats;
  Time::setTimeScale(0.0f);
  seconds(10);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(repeats, repeatsBefore);
  Time::setTimeScale(1.0f);
  // The pause must not count: 0.5 s before it plus 0.6 s after it make 1.1 s, enough for the 1 s
  // delay.
  seconds(0.6);
  EXPECT_EQ(fired, 1);
  EXPECT_GT(repeats, repeatsBefore);
}

TEST_F(TimedCallsTest, CancelByNameStopsOnlyThatName) {
  int a = 0, b = 0;
  caller().invoke("giveFine", 0.2f, [&] { ++a; });
  caller().invoke("giveFine", 0.4f, [&] { ++a; });
  caller().invoke("other", 0.2f, [&] { ++b; });
  // Both pending calls of that name go, not just the first one found.
  caller().cancelInvoke("giveFine");
  seconds(1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(TimedCallsTest, SeveralPendingCallsOfOneNameEachFire) {
  std::vector<int> order;
  caller().invoke("hide", 0.3f, [&] { order.push_back(2); });
  caller().invoke("hide", 0.1f, [&] { order.push_back(1); });
  seconds(0.5);
  // Calls fire by due time, not in the order in which they were scheduled.
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TimedCallsTest, RepeatingCallKeepsItsPeriodAndCanCancelItself) {
  std::vector<double> at;
  caller().invokeRepeating("CheckPlayerDirection", 5.0f, 2.0f, [&] {
    at.push_back(Time::time());
    // Cancels the call from inside its own callback. Without that, 20 s would hold eight calls, at
    // 5, 7, 9 and so on up to 19.
    if (at.size() == 3) caller().cancelInvoke("CheckPlayerDirection");
  });
  seconds(20);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 5.0, 0.021);
  EXPECT_NEAR(at[1], 7.0, 0.021);
  EXPECT_NEAR(at[2], 9.0, 0.021);
}

TEST_F(TimedCallsTest, CancelAllAndCallsOfADestroyedComponentNeverRun) {
  int fired = 0;
  caller().invoke("a", 0.1f, [&] { ++fired; });
  caller().invokeRepeating("b", 0.1f, 0.1f, [&] { ++fired; });
  // Without a name, one-time and repeating calls are all dropped.
  caller().cancelInvoke();
  EXPECT_FALSE(caller().isInvoking());
  auto& doomed = GameObject::create("doomed").addComponent<Caller>();
  doomed.invoke("later", 0.5f, [&] { ++fired; });
  // The call was still 0.5 s away, so destroying the object has to discard it. Its lambda must not
  // run for a component that is gone.
  destroy(&doomed.gameObject());
  seconds(1);
  EXPECT_EQ(fired, 0);
}

TEST_F(TimedCallsTest, CallsGoOnWhileTheObjectIsInactive) {
  int fired = 0;
  caller().invoke("x", 0.2f, [&] { ++fired; });
  // Inactivity stops a behaviour's updates but not its scheduled calls.
  caller().gameObject().setActive(false);
  seconds(0.5);
  EXPECT_EQ(fired, 1);
}

TEST_F(TimedCallsTest, ACallScheduledWithNoDelayFromACallWaitsForTheNextFrame) {
  int inner = 0;
  unsigned long long frameOuter = 0, frameInner = 0;
  caller().invoke("outer", 0.0f, [&] {
    frameOuter = Time::frameCount();
    // If a call with no delay could run in the frame that scheduled it, one that reschedules
    // itself would keep that frame from ever ending.
    caller().invoke("inner", 0.0f, [&] {
      ++inner;
      frameInner = Time::frameCount();
    });
  });
  frames(3);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(frameInner, frameOuter + 1);
}

} // namespace
