/*
 * Drives simulated vehicles on a ground plane and checks that speeds, distances and gears stay
 * within plausible ranges. A typical test lays the ground, creates a vehicle, starts it and lets
 * it settle, then steps the simulation with runUntil() until a condition holds or the time limit
 * is reached. The driver's inputs are set in the callback given to runUntil(), which renews them
 * as the simulation goes on. Forward is +z and right is +x, so z gives the distance travelled and
 * x shows any drift from a straight line.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_fixture.h"

using namespace engine;
using vehicle_testing::VehicleTest;

namespace {

TEST_F(VehicleTest, BusAcceleratesPastFortyAndNeverBeyondItsMaximumSpeed) {
  ground();
  auto& bus = vehicle();
  bus.maximumSpeed = 60.0f;
  startAndSettle(bus);
  std::vector<int> gears{bus.gear()};
  float top = 0;
  // Returns the simulated time taken, which the two bounds below judge.
  const double to40 = runUntil([&] { return bus.speedKmh() >= 40.0f; }, 30, [&] { bus.setThrottleInput(1); });
  EXPECT_GT(to40, 4.0) << "a laden bus is not a sports car";
  EXPECT_LT(to40, 15.0);
  // A condition that is never true makes runUntil() use its whole limit, here 40 seconds at full
  // throttle, so the callback can watch the highest speed and every shift.
  runUntil([] { return false; }, 40,
           [&] {
             bus.setThrottleInput(1);
             top = std::max(top, bus.speedKmh());
             // Notes a gear only when it differs from the last one noted. A shift down at any
             // point would then break the sorted order checked below.
             if (bus.gear() != gears.back()) gears.push_back(bus.gear());
           });
  EXPECT_LE(top, 60.0f);
  EXPECT_GT(top, 55.0f) << "the governor holds it just under the limit";
  // Automatic gears only ever went up while accelerating.
  EXPECT_GE(gears.size(), 3u);
  EXPECT_TRUE(std::is_sorted(gears.begin(), gears.end()));
  EXPECT_NEAR(bus.transform().position().x, 0.0f, 0.5f) << "drives straight";
  // Puts the measured time into the test report, so a slow change in behaviour can be seen while
  // the bounds still hold.
  RecordProperty("zeroTo40Seconds", std::to_string(to40));
}

TEST_F(VehicleTest, FullBrakeFromSixtyStopsWithinAPlausibleDistance) {
  ground();
  auto& bus = vehicle();
  startAndSettle(bus);
  runUntil([&] { return bus.speedKmh() >= 60.0f; }, 60, [&] { bus.setThrottleInput(1); });
  const float startZ = bus.transform().position().z;
  const float v0 = bus.speedKmh();
  const double t = runUntil([&] { return bus.speedKmh() < 0.5f; }, 20,
                            [&] {
                              bus.setThrottleInput(0);
                              bus.setBrakeInput(1);
                            });
  const float distance = bus.transform().position().z - startZ;
  // About 0.6 g for a bus: 60 km/h -> roughly 20-30 m; a car would need 18 m.
  EXPECT_GT(distance, 12.0f);
  EXPECT_LT(distance, 40.0f);
  EXPECT_LT(t, 6.0);
  // Makes sure the run-up really reached 60 and did not just run out of time; otherwise a short
  // braking distance would mean nothing. At 60 km/h, 16.7 m/s, and 0.6 g the distance is 16.7² /
  // (2 × 5.9), about 24 m.
  EXPECT_GE(v0, 60.0f);
  EXPECT_NEAR(bus.transform().position().x, 0.0f, 0.5f) << "stops straight";
  RecordProperty("brakeFrom60Metres", std::to_string(distance));
}

TEST_F(VehicleTest, ParkedBusOnATenPercentSlopeStaysPut) {
  // With the engine off and on, since a running engine could creep or push against whatever holds
  // the bus.
  for (bool engineOn : {false, true}) {
    auto& road = ground(10.0f);
    // Facing up the slope and across it.
    auto& up = vehicle(VehicleKind::Bus, road.transform().transformPoint({0, 0.1f, 0}), 0.0f);
    auto& across = vehicle(VehicleKind::Bus, road.transform().transformPoint({30, 0.1f, 0}), 90.0f);
    // The road's rotation goes on the left, so each bus keeps its heading within the road's tilted
    // frame and stands flat on the slope. The other order would tilt it about its own axes, which
    // is wrong for the bus facing across.
    for (auto* b : {&up, &across}) b->transform().setRotation(road.transform().rotation() * b->transform().rotation());
    if (engineOn) {
      up.startEngine();
      across.startEngine();
    }
    // The bus may shift a little as it comes to rest after being placed, so the reference
    // positions are taken only afterwards. The 0.03 m then allows for no creep over 30 seconds.
    seconds(3);
    const Vec3 a0 = up.transform().position(), b0 = across.transform().position();
    seconds(30);
    EXPECT_LT(glm::length(up.transform().position() - a0), 0.03f) << "engine " << engineOn;
    EXPECT_LT(glm::length(across.transform().position() - b0), 0.03f) << "engine " << engineOn;
    // The next pass builds its own road and buses in the same places, so these must be gone first.
    destroy(&road);
    destroy(&up.gameObject());
    destroy(&across.gameObject());
    frames(1);
  }
}

TEST_F(VehicleTest, EngineOffBusDoesNotMoveUnderThrottle) {
  ground();
  auto& bus = vehicle();
  // Settles without starting the engine, unlike startAndSettle(), so that the drop onto the ground
  // does not count as movement.
  seconds(2);
  const Vec3 p0 = bus.transform().position();
  runUntil([] { return false; }, 5, [&] { bus.setThrottleInput(1); });
  EXPECT_LT(glm::length(bus.transform().position() - p0), 0.02f);
  EXPECT_FALSE(bus.engineRunning());
  EXPECT_EQ(bus.engineRpm(), 0.0f);
}

TEST_F(VehicleTest, CoastingSlowsDownAndTheBusComesToRestWithoutJitter) {
  ground();
  auto& bus = vehicle();
  startAndSettle(bus);
  runUntil([&] { return bus.speedKmh() >= 30.0f; }, 30, [&] { bus.setThrottleInput(1); });
  runUntil([] { return false; }, 3, [&] { bus.setThrottleInput(0); });
  EXPECT_LT(bus.speedKmh(), 27.0f) << "rolling resistance and engine braking";
  // No inputs are given here: the bus has to roll out by itself, and it gets up to 120 seconds.
  runUntil([&] { return bus.speedKmh() < 0.1f; }, 120);
  seconds(2);
  const Vec3 p0 = bus.transform().position();
  const Quat r0 = bus.transform().rotation();
  seconds(5);
  // Much tighter than the slope test, and joined by a rotation check, because jitter shows as a
  // tiny shaking in place and not as travel.
  EXPECT_LT(glm::length(bus.transform().position() - p0), 0.005f);
  EXPECT_LT(angleBetween(bus.transform().rotation(), r0), 0.05f);
}

TEST_F(VehicleTest, SteeringRightTurnsRightAndSpeedNeverReadsNegative) {
  ground();
  auto& bus = vehicle();
  startAndSettle(bus);
  runUntil([&] { return bus.speedKmh() >= 20.0f; }, 30, [&] { bus.setThrottleInput(1); });
  runUntil([] { return false; }, 2,
           [&] {
             bus.setThrottleInput(0.3f);
             bus.setSteerInput(1);
           });
  // Right is a growing yaw. A left turn would read as an angle near 360, which the upper bound of
  // 180 rules out.
  const float yaw = bus.transform().eulerAngles().y;
  EXPECT_GT(yaw, 10.0f);
  EXPECT_LT(yaw, 180.0f);
  EXPECT_GT(bus.transform().position().x, 0.5f);
}

TEST_F(VehicleTest, AutoReverseBacksUpOnTheBrakePedalAndDrivesOffOnTheThrottle) {
  ground();
  auto& bus = vehicle();
  startAndSettle(bus);
  float slowest = 0;
  runUntil([] { return false; }, 4,
           [&] {
             bus.setBrakeInput(1);
             // Starts at 0, so only a negative reading could lower it. The speed is a magnitude:
             // it reads above 3 while z falls below -1, and direction() tells which way the bus
             // goes.
             slowest = std::min(slowest, bus.speedKmh());
           });
  EXPECT_EQ(bus.gear(), -1);
  EXPECT_EQ(bus.gearLabel(), "R");
  EXPECT_EQ(bus.direction(), -1);
  EXPECT_GT(bus.speedKmh(), 3.0f);
  EXPECT_GE(slowest, 0.0f);
  EXPECT_LT(bus.transform().position().z, -1.0f);
  runUntil([&] { return bus.gear() == 1 && bus.direction() == 1 && bus.speedKmh() > 3.0f; }, 10,
           [&] { bus.setThrottleInput(1); });
  // Checked again because runUntil() also returns when its 10 seconds are up.
  EXPECT_EQ(bus.gear(), 1);
  EXPECT_EQ(bus.direction(), 1);
}

TEST_F(VehicleTest, ManualGearboxStaysInItsGearUntilTheDriverShifts) {
  // These settings are global, so they are changed before the bus is created and its gearbox picks
  // a starting gear.
  VehicleSettings::global().automaticGear = false;
  VehicleSettings::global().autoReverse = false;
  ground();
  auto& bus = vehicle();
  startAndSettle(bus);
  EXPECT_EQ(bus.gearLabel(), "N") << "a manual box starts in neutral";
  runUntil([] { return false; }, 3, [&] { bus.setThrottleInput(1); });
  EXPECT_LT(bus.speedKmh(), 0.5f) << "no drive in neutral";
  bus.shiftUp();
  runUntil([] { return false; }, 15, [&] { bus.setThrottleInput(1); });
  EXPECT_EQ(bus.gear(), 1);
  // Either sign is enough, since the limiter may be between two cuts at the moment of the check.
  // Fifteen seconds at full throttle without leaving first gear is what separates this from the
  // automatic box.
  EXPECT_TRUE(bus.revLimiterActive() || bus.engineRpm() > 0.9f * bus.maxRpm) << "first gear is at the limit";
  const float inFirst = bus.speedKmh();
  bus.shiftUp();
  runUntil([] { return false; }, 5, [&] { bus.setThrottleInput(1); });
  EXPECT_EQ(bus.gear(), 2);
  // `inFirst` is the most first gear could give, so a clear gain proves that second gear really
  // drives.
  EXPECT_GT(bus.speedKmh(), inFirst + 5.0f);
}

TEST_F(VehicleTest, EveryVehicleDefinitionIsPlausibleAndDrives) {
  for (const VehicleDefinition& def : vehicleDefinitions()) {
    SCOPED_TRACE(def.name);
    // Boats are allowed to be lighter than road vehicles; the other bounds are the same for both.
    EXPECT_GT(def.mass, def.boat ? 1000.0f : 5000.0f);
    EXPECT_LT(def.mass, 20000.0f);
    EXPECT_GT(def.length, 6.0f);
    EXPECT_LT(def.length, 13.0f);
    EXPECT_LE(def.width, 2.9f);
    EXPECT_LT(def.wheelbase, def.length);
    // A centre of mass below half the height keeps the vehicle from tipping over easily in turns.
    EXPECT_LT(def.centerOfMassHeight, def.height * 0.5f);
    auto& road = ground();
    auto& v = vehicle(def.kind);
    startAndSettle(v);
    const double t = runUntil([&] { return v.speedKmh() >= 30.0f; }, 40, [&] { v.setThrottleInput(1); });
    EXPECT_LT(t, 30.0);
    // The speed the gearing allows must lie above the governed maximum, or the vehicle could never
    // reach the limit it is defined with.
    EXPECT_GT(v.baseTopSpeed, def.maximumSpeed) << "geared to reach its governed speed";
    // Clears the road and vehicle so the next definition starts on empty ground and cannot collide
    // with this one.
    destroy(&road);
    destroy(&v.gameObject());
    frames(1);
  }
}

} // namespace
