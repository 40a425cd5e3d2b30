#include <functional>
#include <gtest/gtest.h>

#include "app/autopilot/progress_watchdog.h"

using autopilot::ProgressWatchdog;
using autopilot::WatchdogFrame;
using autopilot::WatchdogSettings;
using autopilot::WatchdogVerdict;

namespace {

// Feeds frames of 0.1 s until the watchdog says something other than Carry, or the time runs out.
struct Outcome {
  WatchdogVerdict verdict = WatchdogVerdict::Carry;
  float seconds = 0;
};

template <typename Frame>
Outcome feed(ProgressWatchdog& w, float limit, Frame frame) {
  Outcome r;
  for (; r.seconds < limit; r.seconds += 0.1f) {
    WatchdogFrame f = frame(r.seconds);
    f.dt = 0.1f;
    r.verdict = w.update(f);
    if (r.verdict != WatchdogVerdict::Carry) break;
  }
  return r;
}

WatchdogFrame driving(float remaining, float up = 1.0f) {
  WatchdogFrame f;
  f.driving = true;
  f.remaining = remaining;
  f.uprightness = up;
  return f;
}

TEST(ProgressWatchdog, StaysQuietWhileTheVehicleGetsOn) {
  ProgressWatchdog w;
  const Outcome r = feed(w, 600, [](float t) { return driving(4000 - t * 5); });
  EXPECT_EQ(r.verdict, WatchdogVerdict::Carry);
}

// Each kind of trouble first asks for a reset, and once the resets are used up gives up with
// a reason that names it.
TEST(ProgressWatchdog, ResetsThenGivesUpOnEachKindOfTrouble) {
  struct Case {
    const char* name;
    std::function<WatchdogFrame(float)> frame;
    float firstAfter; // seconds of trouble before the first reset
    const char* reason;
  };
  const WatchdogSettings s;
  const Case cases[] = {
      {"stuck", [](float) { return driving(700); }, s.stallSeconds, "no headway"},
      {"creeping", [](float t) { return driving(700 - t * 0.05f); }, s.stallSeconds, "no headway"},
      {"tipped", [](float t) { return driving(700 - t * 5, 0.1f); }, s.tippedSeconds, "tipped over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressWatchdog w(s);
    for (int reset = 1; reset <= s.resetsAllowed; ++reset) {
      const Outcome r = feed(w, 1000, c.frame);
      EXPECT_EQ(r.verdict, WatchdogVerdict::Reset);
      EXPECT_NEAR(r.seconds, c.firstAfter, 0.5f);
      EXPECT_EQ(w.resetsUsed(), reset);
    }
    const Outcome last = feed(w, 1000, c.frame);
    EXPECT_EQ(last.verdict, WatchdogVerdict::GiveUp);
    EXPECT_NE(w.reason().find(c.reason), std::string::npos) << w.reason();
    // Once given up it stays given up.
    EXPECT_EQ(w.update(driving(0)), WatchdogVerdict::GiveUp);
  }
}

// At the route's end the level should end; when it does not, resetting cannot help.
TEST(ProgressWatchdog, GivesUpWhenTheEndOfTheRouteDoesNotEndTheLevel) {
  const WatchdogSettings s;
  ProgressWatchdog w(s);
  const Outcome r = feed(w, 1000, [](float) {
    WatchdogFrame f = driving(2);
    f.arrived = true;
    return f;
  });
  EXPECT_EQ(r.verdict, WatchdogVerdict::GiveUp);
  EXPECT_NEAR(r.seconds, s.endSeconds, 0.5f);
  EXPECT_EQ(w.resetsUsed(), 0);
  EXPECT_NE(w.reason().find("did not end"), std::string::npos) << w.reason();
}

// Paused (no game time) or while the game has the vehicle for a bus stop, no headway is
// expected; a game that never hands the vehicle back ends the run too.
TEST(ProgressWatchdog, PausedOrHeldTimeDoesNotCountAsStalling) {
  const WatchdogSettings s;
  ProgressWatchdog w(s);
  auto held = [](float) {
    WatchdogFrame f = driving(700);
    f.driving = false;
    f.held = true;
    return f;
  };
  for (int stop = 0; stop < 20; ++stop) {
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(w.update(driving(700)), WatchdogVerdict::Carry); // paused: dt 0
    EXPECT_EQ(feed(w, s.heldSeconds - 1.0f, held).verdict, WatchdogVerdict::Carry);
    EXPECT_EQ(feed(w, 1.0f, [](float t) { return driving(700 - t * 10); }).verdict, WatchdogVerdict::Carry);
  }
  const Outcome r = feed(w, 1000, held);
  EXPECT_EQ(r.verdict, WatchdogVerdict::GiveUp);
  EXPECT_NEAR(r.seconds, s.heldSeconds, 0.5f);
  EXPECT_NE(w.reason().find("held"), std::string::npos) << w.reason();
}

} // namespace
