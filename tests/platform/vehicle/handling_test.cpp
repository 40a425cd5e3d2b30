/*
 * Checks how the behaviour presets shape handling, first as plain data and then by driving. The
 * data tests walk the preset cycle and compare the handling profiles; the driving tests build a
 * vehicle on the fixture's ground, let it settle and step it with inputs written before each
 * frame. The chosen preset lives in the global VehicleSettings, which the fixture resets before
 * and after each test.
 */
#include <gtest/gtest.h>
#include <set>

#include "platform/vehicle/vehicle_fixture.h"

using namespace engine;
using vehicle_testing::VehicleTest;

namespace {

// Cycling order and stored index are separate: the cycle visits SemiArcade before Drift, yet Drift
// is index 2 and SemiArcade 3. Saved indices depend on the second order, so neither may be derived
// from the other. An index out of range, such as 9, falls back to Simulator.
TEST(BehaviourPreset, CyclesInNameOrderAndKeepsItsIndices) {
  std::vector<std::string> order;
  VehicleBehaviourPreset p = VehicleBehaviourPreset::Simulator;
  for (int i = 0; i < 6; ++i, p = nextPreset(p)) order.push_back(presetName(p));
  EXPECT_EQ(order, (std::vector<std::string>{"Simulator", "Racing", "SemiArcade", "Drift", "Fun", "Custom"}));
  EXPECT_EQ(p, VehicleBehaviourPreset::Simulator) << "wraps around";
  EXPECT_EQ(static_cast<int>(VehicleBehaviourPreset::Drift), 2);
  EXPECT_EQ(static_cast<int>(VehicleBehaviourPreset::SemiArcade), 3);
  EXPECT_EQ(presetFromIndex(4), VehicleBehaviourPreset::Fun);
  EXPECT_EQ(presetFromIndex(9), VehicleBehaviourPreset::Simulator);
}

// The set collapses equal tuples, so a size of 5 proves that no two built-in presets agree in all
// six values. Custom has no values of its own here and returns the profile passed in.
TEST(BehaviourPreset, EachPresetIsADistinctHandling) {
  std::set<std::tuple<float, float, float, float, bool, float>> seen;
  for (int i = 0; i < 5; ++i) {
    const HandlingProfile h = handlingFor(presetFromIndex(i));
    seen.insert({h.frontGrip, h.rearGrip, h.steerAngle, h.torqueScale, h.tractionControl, h.stability});
    EXPECT_GT(h.frontGrip, 0.5f);
    EXPECT_GT(h.steerAngle, 20.0f);
  }
  EXPECT_EQ(seen.size(), 5u);
  const HandlingProfile drift = handlingFor(VehicleBehaviourPreset::Drift);
  EXPECT_LT(drift.rearGrip, drift.frontGrip) << "a drift car is loose at the back";
  EXPECT_FALSE(drift.tractionControl);
  HandlingProfile mine;
  mine.steerAngle = 21.0f;
  EXPECT_EQ(handlingFor(VehicleBehaviourPreset::Custom, mine).steerAngle, 21.0f);
}

// Full throttle into a hard right turn with a tug of the handbrake: how far does the tail swing out?
float peakSlipAngle(VehicleTest& t, VehiclePhysics& v, bool* drifted) {
  float peak = 0;
  t.runUntil([&] { return v.speedKmh() >= 50.0f; }, 40, [&] { v.setThrottleInput(1); });
  int step = 0;
  // The condition stays false, so this runs the full 3 s.
  t.runUntil([] { return false; }, 3,
             [&] {
               v.setThrottleInput(1);
               v.setSteerInput(1);
               // 25 frames of 0.02 s make a handbrake tug of 0.5 s.
               v.setHandbrakeInput(step++ < 25 ? 1.0f : 0.0f);
               const Vec3 vel = v.rigidbody()->velocity();
               const float lat = glm::dot(vel, v.transform().right()), fwd = glm::dot(vel, v.transform().forward());
               // The slip angle lies between heading and travel: 3 m/s sideways with 4 m/s
               // forwards gives about 37 degrees. Below 5 m/s a tiny sideways drift would read as
               // a huge angle, so slow samples are skipped.
               if (glm::length(vel) > 5.0f) peak = std::max(peak, std::atan2(std::abs(lat), std::abs(fwd)) * kRad2Deg);
               if (v.drifting()) *drifted = true;
             });
  return peak;
}

TEST_F(VehicleTest, DriftPresetSlidesWhereSimulatorGrips) {
  float slip[2];
  bool drifted[2] = {false, false};
  const VehicleBehaviourPreset presets[2] = {VehicleBehaviourPreset::Simulator, VehicleBehaviourPreset::Drift};
  for (int i = 0; i < 2; ++i) {
    VehicleSettings::global().setBehaviourPreset(presets[i]);
    auto& road = ground();
    auto& v = vehicle(VehicleKind::Truck);
    v.maximumSpeed = 120;
    startAndSettle(v);
    slip[i] = peakSlipAngle(*this, v, &drifted[i]);
    // Road and truck go before the next pass, so the second truck meets the same empty scene as
    // the first.
    destroy(&road);
    destroy(&v.gameObject());
    frames(1);
  }
  EXPECT_EQ(VehicleSettings::global().behaviourIndex, 2);
  EXPECT_GT(slip[1], 15.0f) << "drift";
  // With a drift slip of 30 degrees the simulator has to stay below 18.
  EXPECT_LT(slip[0], slip[1] * 0.6f) << "simulator " << slip[0] << " vs drift " << slip[1];
  EXPECT_TRUE(drifted[1]);
  RecordProperty("slipSimulator", std::to_string(slip[0]));
  RecordProperty("slipDrift", std::to_string(slip[1]));
}

TEST_F(VehicleTest, BoatHandlesAsABoatOnFlatWater) {
  auto& water = ground();
  water.setName("Water");
  auto& boat = vehicle(VehicleKind::Boat);
  startAndSettle(boat);
  // If 30 km/h is never reached, runUntil returns about 30, so the check below fails for that too.
  const double t = runUntil([&] { return boat.speedKmh() >= 30.0f; }, 30, [&] { boat.setThrottleInput(1); });
  EXPECT_LT(t, 25.0);
  runUntil([] { return false; }, 2, [&] { boat.setThrottleInput(0); });
  EXPECT_LT(boat.speedKmh(), 25.0f) << "water drag slows a boat quickly";
  EXPECT_LE(boat.maximumSpeed, 50.0f);
}

} // namespace
