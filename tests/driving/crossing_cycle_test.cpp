// One closing of a crossing on the simulated clock: its phases at their times, the barrier and
// passage fractions, and the hold while a vehicle stands on the crossing.

#include <gtest/gtest.h>
#include <ostream>

#include "driving/crossings/crossing_cycle.h"

namespace {

const content::CrossingTimings kTimings{3.0f, 4.0f, 10.0f, 2.0f};

// Advances a started cycle to `t` seconds in steps of 1/64 s.
void runTo(CrossingCycle& c, float t, bool occupied = false) {
  constexpr float dt = 1.0f / 64.0f;
  for (float at = 0; at + dt / 2 < t; at += dt) c.advance(dt, occupied);
}

struct PhaseCase {
  float at;
  CrossingPhase phase;
  bool mustWait;
  float barrierDown;
  float passProgress;
};
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.at << " s"; }

class CrossingCyclePhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(CrossingCyclePhases, FollowTheTimings) {
  const PhaseCase& k = GetParam();
  CrossingCycle c(kTimings);
  ASSERT_TRUE(c.start());
  runTo(c, k.at);
  EXPECT_EQ(c.phase(), k.phase) << "at " << k.at << " s";
  EXPECT_EQ(c.mustWait(), k.mustWait);
  EXPECT_EQ(c.lampsFlashing(), k.mustWait);
  EXPECT_NEAR(c.barrierDown(), k.barrierDown, 0.02f);
  EXPECT_NEAR(c.passProgress(), k.passProgress, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Closing, CrossingCyclePhases,
                         ::testing::Values(PhaseCase{0.5f, CrossingPhase::Warning, true, 0, 0}, // lamps alone
                                           PhaseCase{2.9f, CrossingPhase::Warning, true, 0, 0},
                                           PhaseCase{5.0f, CrossingPhase::Lowering, true, 0.5f, 0}, // halfway down
                                           PhaseCase{7.5f, CrossingPhase::Passing, true, 1, 0.05f},
                                           PhaseCase{12.0f, CrossingPhase::Passing, true, 1, 0.5f},
                                           // Going up: drivers still wait until the barriers are up.
                                           PhaseCase{17.5f, CrossingPhase::Raising, true, 0.75f, 1},
                                           PhaseCase{19.5f, CrossingPhase::Open, false, 0, 0}));

TEST(CrossingCycle, StartsOnlyWhenOpenAndCountsClosings) {
  CrossingCycle c(kTimings);
  EXPECT_FALSE(c.mustWait());
  EXPECT_TRUE(c.start());
  runTo(c, 5.0f);
  EXPECT_FALSE(c.start()) << "a closing under way goes on as it is";
  EXPECT_EQ(c.closings(), 1);
  runTo(c, kTimings.total());
  EXPECT_EQ(c.phase(), CrossingPhase::Open);
  EXPECT_TRUE(c.start());
  EXPECT_EQ(c.closings(), 2);
}

TEST(CrossingCycle, OneLongFrameCrossesSeveralPhases) {
  CrossingCycle c(kTimings);
  c.start();
  c.advance(8.0f, false); // 3 s warning, 4 s lowering, 1 s of the passage
  EXPECT_EQ(c.phase(), CrossingPhase::Passing);
  EXPECT_NEAR(c.passProgress(), 0.1f, 1e-4f);
  c.advance(100.0f, false);
  EXPECT_EQ(c.phase(), CrossingPhase::Open);
}

struct HoldCase {
  const char* name;
  float holdUntil;
  float occupiedFrom;   // seconds after the start
  float expectedHeldAt; // passage progress it waits at; negative: it never waits
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class CrossingCycleHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(CrossingCycleHold, ThePassageWaitsForAClearCrossingUpToItsHoldPoint) {
  const HoldCase& k = GetParam();
  CrossingCycle c(kTimings, k.holdUntil);
  c.start();
  runTo(c, k.occupiedFrom);
  runTo(c, 30.0f, true); // occupied far longer than a closing
  if (k.expectedHeldAt < 0) {
    EXPECT_EQ(c.phase(), CrossingPhase::Open) << "nothing held it";
    return;
  }
  EXPECT_EQ(c.phase(), CrossingPhase::Passing);
  EXPECT_TRUE(c.held());
  EXPECT_TRUE(c.mustWait());
  EXPECT_NEAR(c.passProgress(), k.expectedHeldAt, 1e-3f);
  // Cleared: the passage goes on and the closing ends in the time it had left.
  runTo(c, kTimings.passSeconds * (1 - k.expectedHeldAt) + kTimings.raiseSeconds + 0.1f, false);
  EXPECT_FALSE(c.held());
  EXPECT_EQ(c.phase(), CrossingPhase::Open);
}

INSTANTIATE_TEST_SUITE_P(Occupied, CrossingCycleHold,
                         ::testing::Values(HoldCase{"OnTheCrossingBeforeTheTrainComes", 0.4f, 0.0f, 0.4f},
                                           HoldCase{"OnTheCrossingAsTheBarriersCameDown", 0.4f, 6.0f, 0.4f},
                                           HoldCase{"OnTheBridgeAsItWouldLift", 0.005f, 0.0f, 0.005f},
                                           HoldCase{"AfterTheHoldPointTheTrainGoesOn", 0.4f, 12.0f, -1.0f},
                                           HoldCase{"ACycleWithoutAHoldPointNeverWaits", 0.0f, 0.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
