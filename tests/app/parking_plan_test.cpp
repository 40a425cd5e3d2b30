// The parking manoeuvre's controls for one frame: which pedal drives, when the gear lever moves,
// which way it steers back onto the spot's axis forwards and in reverse, and the stop.

#include <gtest/gtest.h>

#include "app/autopilot/parking_pilot.h"

namespace {

using autopilot::ParkingPlan;

TEST(ParkingPlanTest, PedalsAndGearFollowWhereTheSpotLies) {
  struct Case {
    const char* name;
    float along, speed;
    bool reversing;
    bool throttle, handbrake, shift, reverseGear;
  };
  const Case cases[] = {
      {"spot ahead, standing", 20, 0, false, true, false, false, false},
      {"spot ahead, at the cruise speed", 20, 7.5f, false, false, false, false, false},
      {"spot behind, standing in a forward gear", -20, 0, false, false, true, true, true},
      {"spot behind, still rolling forwards", -20, 3, false, false, true, false, true},
      {"spot behind, in reverse", -20, 0, true, true, false, false, true},
      {"spot ahead, standing in reverse", 20, 0, true, false, true, true, false},
      {"on the spot", 0.1f, 2, false, false, true, false, false},
  };
  const ParkingPlan plan;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto k = plan.controls(c.along, 0, 0, c.speed, c.reversing);
    EXPECT_EQ(k.throttle > 0, c.throttle);
    EXPECT_EQ(k.handbrake > 0, c.handbrake);
    EXPECT_EQ(k.shiftNow, c.shift);
    if (c.shift) {
      EXPECT_EQ(k.reverseGear, c.reverseGear);
    }
    EXPECT_EQ(k.brake, 0.0f) << "the throttle drives in either gear";
  }
}

TEST(ParkingPlanTest, TheCreepIsSlowerThanTheCruise) {
  const ParkingPlan plan;
  // At a speed between the two, the lane drives on and the last metres do not.
  const float between = (plan.creepKmh + plan.cruiseKmh) / 2;
  EXPECT_GT(plan.controls(plan.creepMetres + 5, 0, 0, between, false).throttle, 0.0f);
  EXPECT_EQ(plan.controls(plan.creepMetres - 1, 0, 0, between, false).throttle, 0.0f);
}

// A vehicle right of the axis (or turned right) steers left going forwards. In reverse the tail
// leads: right of the axis it turns its nose right (the wheels to the left) so the tail goes
// left, and turned right it steers right to straighten.
TEST(ParkingPlanTest, SteeringBringsTheVehicleBackOntoTheAxis) {
  struct Case {
    const char* name;
    float along, across, heading;
    bool reversing;
    int sign; // of the steering
  };
  const Case cases[] = {
      {"forwards, right of the axis", 15, 1, 0, false, -1},         {"forwards, left of the axis", 15, -1, 0, false, 1},
      {"forwards, turned right on the axis", 15, 0, 10, false, -1}, {"reverse, right of the axis", -15, 1, 0, true, -1},
      {"reverse, turned right on the axis", -15, 0, 10, true, 1},
  };
  const ParkingPlan plan;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float steer = plan.controls(c.along, c.across, c.heading, 2, c.reversing).steer;
    EXPECT_EQ(steer > 0 ? 1 : (steer < 0 ? -1 : 0), c.sign);
  }
}

} // namespace
