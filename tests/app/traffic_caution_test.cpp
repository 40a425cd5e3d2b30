// The autopilot among traffic, on the simple car model: it keeps a gap it can stop in behind a
// car ahead whatever that car does, stops at a stop line that holds unless it is too close to
// stop, goes on at green, and waits short of a left turn while oncoming traffic comes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "app/autopilot/pursuit_controller.h"
#include "app/autopilot/traffic_caution.h"

using autopilot::DriveCommand;
using autopilot::PathPoint;
using autopilot::PursuitController;
using autopilot::TrafficView;
using engine::Vec3;

namespace {

// A bus's position is its middle, so its front is at z + kBusHalf; gaps and stop lines are
// measured from there.
constexpr float kBusHalf = 6.0f, kCarHalf = 2.3f, kDt = 0.02f;

// A kinematic bicycle model of a bus, driving along +Z.
struct ModelBus {
  float z = 0, x = 0, yaw = 0, speed = 0; // m, m, degrees, m/s
  // Full braking takes 6 m/s² off, plus a little drag. From 40 km/h (11.1 m/s) that is a stop in
  // about 11.1² / 12 = 10 m, the yardstick for the distances in the cases below.
  void step(const DriveCommand& c) {
    const float accel = c.throttle * 2.0f - c.brake * 6.0f - 0.05f * speed;
    speed = std::max(0.0f, speed + accel * kDt);
    yaw += speed / 6.0f * std::tan(c.steer * 35.0f * engine::kDeg2Rad) * kDt * engine::kRad2Deg;
    x += std::sin(yaw * engine::kDeg2Rad) * speed * kDt;
    z += std::cos(yaw * engine::kDeg2Rad) * speed * kDt;
  }
  Vec3 position() const { return {x, 0, z}; }
  Vec3 forward() const { return {std::sin(yaw * engine::kDeg2Rad), 0, std::cos(yaw * engine::kDeg2Rad)}; }
  float kmh() const { return speed * 3.6f; }
};

// Points lie 20 m apart and the last is at or before the length, so a length that is not a
// multiple of 20 gives a shorter lane.
std::vector<PathPoint> straightLane(float length, float limit = 50.0f) {
  std::vector<PathPoint> p;
  for (float z = 0; z <= length; z += 20.0f) p.push_back({Vec3(0, 0, z), limit});
  return p;
}

// A car ahead in the lane: where its back is, and how its speed goes over time.
struct LeadCase {
  // GoogleTest uses this as the test's name suffix, so it must be unique and made of letters and
  // digits.
  const char* name;
  float startBusKmh;
  float startGap;                        // metres from the bus's front to the car's back
  std::function<float(float)> kmhAtTime; // the car's speed
  bool endsStanding;                     // the car stands at the end
};

class FollowingTest : public testing::TestWithParam<LeadCase> {};

TEST_P(FollowingTest, NeverClosesTheGapAndQueuesAStoppingDistanceBehind) {
  const LeadCase& c = GetParam();
  // The lane is long enough that its end never causes the stop: the furthest any lead car gets in
  // 90 s is under 600 m.
  PursuitController pilot(straightLane(1200));
  ModelBus bus;
  bus.speed = c.startBusKmh / 3.6f;
  float carBack = kBusHalf + c.startGap, smallestGap = c.startGap, t = 0;
  for (; t < 90.0f; t += kDt) {
    const float carKmh = c.kmhAtTime(t);
    // The car moves before the gap is measured, so the gap and the speed in the view belong to the
    // same moment.
    carBack += carKmh / 3.6f * kDt;
    TrafficView view;
    view.leadGap = carBack - (bus.z + kBusHalf);
    view.leadSpeedKmh = carKmh;
    smallestGap = std::min(smallestGap, *view.leadGap);
    // The view and the cap are built afresh each frame and the cap goes to the controller as an
    // extra limit, while steering still comes from the lane.
    const float cap = autopilot::trafficSpeedCap(view, bus.kmh());
    bus.step(pilot.drive(bus.position(), bus.forward(), bus.kmh(), cap));
  }
  EXPECT_GT(smallestGap, 1.0f) << "it came within a metre of the car ahead";
  // A standing queue is bounded on both sides, since a bus that stopped far back would pass the
  // smallest-gap check alone. Behind a moving car the final speed shows that the bus did not just
  // stay put.
  if (c.endsStanding) {
    EXPECT_LT(bus.kmh(), 0.5f);
    const float gap = carBack - (bus.z + kBusHalf);
    EXPECT_GT(gap, 1.5f);
    EXPECT_LT(gap, 8.0f) << "it queues close behind, not far back";
  } else {
    EXPECT_GT(bus.kmh(), 5.0f) << "it follows a moving car";
  }
}

// In CarBrakesHardToAStop the car loses 4 m/s², that is 14.4 km/h each second, so from 35 km/h it
// stands after 2.4 s and about 12 m, with the bus starting 10 m behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowingTest,
    testing::Values(LeadCase{"StandingCarFarAhead", 40, 45, [](float) { return 0.0f; }, true},
                    LeadCase{"SlowCarClose", 40, 12, [](float) { return 15.0f; }, false},
                    LeadCase{"CarBrakesHardToAStop", 35, 10,
                             [](float t) { return std::max(0.0f, 35.0f - 3.6f * 4.0f * t); }, true},
                    LeadCase{"CarStopsThenDrivesOff", 30, 20,
                             [](float t) { return t < 2 ? 30.0f : (t < 12 ? 0.0f : 25.0f); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCase {
  const char* name;
  float startKmh;
  float lineAt;     // metres from the bus's front at the start
  float greenAfter; // seconds (infinite: it stays red)
  bool stopsBefore;
};

class StopLineTest : public testing::TestWithParam<LineCase> {};

// TooCloseToStop starts at 45 km/h (12.5 m/s), which needs about 12.5² / 12 = 13 m to stop, but
// the line is 4 m away. RedFarAhead needs about 10 m and has 50.
TEST_P(StopLineTest, StopsBeforeAHoldingLineOrDrivesOnWhenTooCloseOrGreen) {
  const LineCase& c = GetParam();
  PursuitController pilot(straightLane(600));
  ModelBus bus;
  bus.speed = c.startKmh / 3.6f;
  const float line = kBusHalf + c.lineAt;
  float nearestFront = 1e9f, t = 0;
  bool passedWhileHolding = false;
  for (; t < 40.0f; t += kDt) {
    const bool holding = t < c.greenAfter;
    TrafficView view;
    const float toLine = line - (bus.z + kBusHalf);
    // The line stays in the view until the bus's middle reaches it, so for up to 6 m the distance
    // is negative. The cap must not stop a bus that is already across.
    if (holding && toLine > -kBusHalf) view.holdingLine = toLine;
    const float before = bus.z + kBusHalf;
    bus.step(pilot.drive(bus.position(), bus.forward(), bus.kmh(), autopilot::trafficSpeedCap(view, bus.kmh())));
    // The front's place before and after the step is compared, so just the frame that crosses the
    // line counts, and only while it holds.
    if (holding && before <= line && bus.z + kBusHalf > line) passedWhileHolding = true;
    // Sampled while the line holds, so driving on at green does not spoil the figure. Crossing a
    // holding line would make it negative.
    if (holding) nearestFront = std::min(nearestFront, line - (bus.z + kBusHalf));
  }
  if (c.stopsBefore) {
    EXPECT_FALSE(passedWhileHolding);
    EXPECT_LT(nearestFront, 4.0f) << "it stops close to the line";
    EXPECT_GT(nearestFront, 0.0f);
  } else {
    EXPECT_TRUE(passedWhileHolding) << "a line it cannot stop for is driven through";
  }
  if (std::isfinite(c.greenAfter)) {
    EXPECT_GT(bus.z + kBusHalf, line + 20.0f) << "it goes on at green";
  }
}

// t < infinity is true in every frame, so the line holds for the whole run, and the isfinite check
// above skips the drive-on test.
constexpr float kNever = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(Cases, StopLineTest,
                         testing::Values(LineCase{"RedFarAhead", 40, 50, kNever, true},
                                         LineCase{"RedTurningGreen", 40, 50, 12.0f, true},
                                         LineCase{"RedFromAStandstill", 0, 6, kNever, true},
                                         LineCase{"TooCloseToStop", 45, 4, kNever, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// North 100 m, then left (west) 100 m, as a lane line with a sharp corner.
std::vector<PathPoint> leftTurnLane() {
  return {{Vec3(0, 0, 0), 40},
          {Vec3(0, 0, 50), 40},
          {Vec3(0, 0, 100), 40},
          {Vec3(-50, 0, 100), 40},
          {Vec3(-100, 0, 100), 40}};
}

// From z = 10 the corner at z = 100 is 90 m off: inside a horizon of 120 m, outside one of 60 m.
// The lane point at z = 50 lies on the straight and must not count as a corner.
TEST(LeftTurnTest, FindsTheNextLeftCornerAheadAndNoRightOne) {
  const auto left = leftTurnLane();
  auto turn = autopilot::nextLeftTurn(left, 0, Vec3(0, 0, 10), 120.0f);
  ASSERT_TRUE(turn.has_value());
  EXPECT_NEAR(turn->distance, 90.0f, 0.5f);
  EXPECT_NEAR(turn->corner.z, 100.0f, 0.01f);
  EXPECT_NEAR(turn->headingIn.z, 1.0f, 1e-4f);
  EXPECT_FALSE(autopilot::nextLeftTurn(left, 0, Vec3(0, 0, 10), 60.0f)) << "beyond the horizon";
  auto right = left;
  // Mirroring x sends the second leg east instead of west, which makes the same line a right turn.
  for (auto& p : right) p.position.x = -p.position.x;
  EXPECT_FALSE(autopilot::nextLeftTurn(right, 0, Vec3(0, 0, 10), 120.0f)) << "a right turn crosses nobody";
}

TEST(LeftTurnTest, WaitsShortOfTheJunctionWhileOncomingTrafficComesThenTurns) {
  // With 0 the test t < oncomingUntil is never true, so that run has no oncoming traffic and shows
  // that the wait in the other run is caused by it.
  for (const float oncomingUntil : {0.0f, 15.0f}) {
    SCOPED_TRACE(oncomingUntil);
    const auto lane = leftTurnLane();
    PursuitController pilot(lane);
    ModelBus bus;
    bus.speed = 30 / 3.6f;
    constexpr float kWait = 9.0f; // the junction's edge, metres before the corner
    float nearestCorner = 1e9f, slowest = 1e9f;
    bool turnedWhileOncoming = false;
    for (float t = 0; t < 50.0f; t += kDt) {
      TrafficView view;
      if (auto turn = autopilot::nextLeftTurn(lane, pilot.progress(), bus.position(), 80.0f)) {
        // The turn's distance runs from the bus's middle to the corner; taking off the junction's
        // 9 m and half the bus leaves the front's distance to the edge. At z = 20 that is 80 - 9 -
        // 6 = 65 m. Once no left turn is found ahead, the view stays empty and nothing holds the
        // bus.
        view.leftTurnEdge = turn->distance - kWait - kBusHalf;
        view.oncomingTraffic = t < oncomingUntil;
      }
      bus.step(pilot.drive(bus.position(), bus.forward(), bus.kmh(), autopilot::trafficSpeedCap(view, bus.kmh())));
      if (t < oncomingUntil) {
        nearestCorner = std::min(nearestCorner, 100.0f - (bus.z + kBusHalf));
        turnedWhileOncoming = turnedWhileOncoming || bus.x < -1.0f;
      }
      // At z = 80 the front is at 86, still short of the junction's edge at 91, so slowing inside
      // the corner itself is left out.
      if (bus.z > 20 && bus.z < 80) slowest = std::min(slowest, bus.kmh());
    }
    EXPECT_LT(bus.x, -60.0f) << "it has turned and driven on";
    if (oncomingUntil > 0) {
      EXPECT_FALSE(turnedWhileOncoming);
      // Together the two bounds put the front's furthest point under oncoming traffic between 8.5
      // and 13 m before the corner: it neither enters the junction nor stops far back.
      EXPECT_GT(nearestCorner, kWait - 0.5f) << "it waits short of the junction";
      EXPECT_LT(nearestCorner, kWait + 4.0f);
    } else {
      EXPECT_GT(slowest, 15.0f) << "with nobody coming it does not stop";
    }
  }
}

} // namespace
