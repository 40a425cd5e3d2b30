// The guidance pointer's turning and the distance counter.

#include <gtest/gtest.h>

#include "core/level_flow_fixture.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "route/arrow_look_at.h"
#include "route/distance_calculator.h"
#include "route/stop_player.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// No level is played here; each test makes its own pointer and target and uses the base fixture
// only to run frames.
class GuidanceTest : public flow_testing::LevelFlowTest {};

// A target position, seen from a pointer at the origin that faces +z, and whether the pointer is
// expected to turn towards it.
struct PointerCase {
  Vec3 target;
  bool turns;
};

// The comparison is on the squared distance, so the edge lies at about 7.07 units and a distance
// of exactly that still counts as near.
TEST_F(GuidanceTest, APointerStopsTurningWithinTheSquareRootOfFiftyOfItsTarget) {
  // The last case lies directly behind, 900 squared units away, and asks for a half turn.
  const PointerCase cases[] = {{{7.0f, 0, 0}, false},    // 49 <= 50
                               {{5.0f, 0, 5.0f}, false}, // exactly 50
                               {{7.2f, 0, 0}, true},     // 51.84
                               {{0, 0, -30}, true}};
  for (const auto& c : cases) {
    // The dead zone must hold for both ways of turning, so each target is tried with both.
    for (bool smooth : {false, true}) {
      auto& pointer = GameObject::create("Pointer");
      auto& look = pointer.addComponent<ArrowLookAt>();
      look.smooth = smooth;
      look.damping = 1000; // smooth turning completes within a frame
      auto& target = GameObject::create("Target");
      target.transform().setPosition(c.target);
      look.ChangeTarget(target.transform());
      frames(2);
      const Vec3 forward = pointer.transform().forward();
      // The pointer stands at the origin, so the target's position is also the direction to it.
      const Vec3 toTarget = glm::normalize(c.target);
      if (c.turns)
        EXPECT_GT(glm::dot(forward, toTarget), 0.999f) << c.target.x << " smooth " << smooth;
      else
        EXPECT_GT(glm::dot(forward, Vec3(0, 0, 1)), 0.999f) << c.target.x << " smooth " << smooth;
      // Both objects are removed and a frame is run, so each case starts without the pointer and
      // target of the one before.
      engine::destroy(&pointer);
      engine::destroy(&target);
      frames(1);
    }
  }
}

TEST_F(GuidanceTest, SmoothTurningIgnoresTheHeightOfTheTarget) {
  auto& pointer = GameObject::create("Pointer");
  auto& look = pointer.addComponent<ArrowLookAt>();
  look.damping = 1000;
  auto& target = GameObject::create("Target");
  // Aiming straight at this point would give forward.y = 40 / sqrt(20² + 40²), about 0.89. A
  // result near 0 therefore shows that only the horizontal direction is used.
  target.transform().setPosition({20, 40, 0});
  look.ChangeTarget(target.transform());
  frames(2);
  EXPECT_NEAR(pointer.transform().forward().y, 0.0f, 1e-4f);
  EXPECT_GT(pointer.transform().forward().x, 0.999f);
}

// A bus without a level: it is built directly, registered as the player's vehicle and moved by
// setting its position.
class DistanceTest : public flow_testing::LevelFlowTest {
protected:
  DistanceTest() {
    auto& bus = engine::buildVehicle(engine::vehicleDefinition(engine::VehicleKind::Bus));
    vehicle = bus.getComponent<engine::VehiclePhysics>();
    // The counter is given no vehicle of its own, so this registration is what links it to the
    // bus.
    engine::VehiclePhysics::registerPlayerVehicle(*vehicle);
    // Kinematic, so that gravity and contacts add no movement to the distances the tests set.
    if (auto* rb = vehicle->rigidbody()) rb->setKinematic(true);
    auto& holder = GameObject::create("Distance");
    counter = &holder.addComponent<DistanceCalculator>();
    counter->distanceText = &holder.addComponent<platform::Text>();
  }
  engine::VehiclePhysics* vehicle = nullptr;
  DistanceCalculator* counter = nullptr;
};

TEST_F(DistanceTest, OneHundredAndFiftyUnitsShowOneKilometreAndStandingStillAddsNothing) {
  // Lets the counter start before recording is switched on.
  frames(1);
  counter->ToggleRecord();
  const Vec3 start = vehicle->transform().position();
  vehicle->transform().setPosition(start + Vec3(90, 0, 0));
  frames(1);
  // The path turns a corner: the two legs add up to 90 + 60 = 150, while the straight line from
  // the start is only about 108. The total must therefore be summed frame by frame.
  vehicle->transform().setPosition(start + Vec3(90, 0, 60));
  frames(1);
  EXPECT_NEAR(counter->totalDistance, 150.0f, 1e-3f);
  // Shown distance is units divided by 150, so 150 units read as one kilometre.
  EXPECT_EQ(counter->distanceText->text, "1.00 km");
  frames(5);
  EXPECT_NEAR(counter->totalDistance, 150.0f, 1e-3f);
  EXPECT_EQ(counter->distanceText->text, "1.00 km");
  counter->stopCalculatingDistance();
  // This jump of about 108 units would add some 0.72 km if the counter were still recording.
  vehicle->transform().setPosition(start);
  frames(1);
  // tempDistance is in kilometres, unlike totalDistance, which is in world units.
  EXPECT_NEAR(counter->tempDistance, 1.0f, 1e-5f);
}

TEST_F(DistanceTest, StopPlayerFreezesAndReleasesTheVehicle) {
  auto& stopper = GameObject::create("Stopper").addComponent<StopPlayer>();
  auto* rb = vehicle->rigidbody();
  ASSERT_NE(rb, nullptr);
  // Undoes the fixture's setting, so that the freeze checked below is the stopper's work.
  rb->setKinematic(false);
  auto& spot = GameObject::create("Spot");
  spot.transform().setPositionAndRotation({40, 0, 40}, engine::quatFromEuler({0, 90, 0}));
  stopper.StopPlayerStayKinematic(spot.transform());
  // Control and physics are taken away within the call, before the vehicle has moved.
  EXPECT_FALSE(vehicle->canControl);
  EXPECT_TRUE(rb->isKinematic());
  // The vehicle reaches the spot over time rather than at once, so the position is checked only
  // after the move has had time to end.
  seconds(1.5);
  EXPECT_LT(engine::distance(vehicle->transform().position(), Vec3(40, 0, 40)), 0.05f);
  // On this path the vehicle is given back by an explicit call.
  stopper.NonKinematic();
  EXPECT_TRUE(vehicle->canControl);
  EXPECT_FALSE(rb->isKinematic());
}

TEST_F(DistanceTest, StopPlayerPutsTheVehicleOnAPoseAndFreesItTwoSecondsLater) {
  auto& stopper = GameObject::create("Stopper").addComponent<StopPlayer>();
  auto* rb = vehicle->rigidbody();
  rb->setKinematic(false);
  auto& spot = GameObject::create("Spot");
  spot.transform().setPositionAndRotation({-20, 0, 10}, engine::quatFromEuler({0, -90, 0}));
  stopper.StopPlayerKinematic(spot.transform());
  EXPECT_TRUE(rb->isKinematic());
  seconds(1.5);
  EXPECT_LT(engine::distance(vehicle->transform().position(), Vec3(-20, 0, 10)), 0.05f);
  EXPECT_LT(engine::angleBetween(vehicle->transform().rotation(), spot.transform().rotation()), 0.5f);
  // At 1.5 s the vehicle already stands on the pose but must still be held.
  EXPECT_TRUE(rb->isKinematic());
  // Brings the total to 2.1 s, just past the two-second hold; no release call is made here.
  seconds(0.6);
  EXPECT_FALSE(rb->isKinematic());
  EXPECT_TRUE(vehicle->canControl);
}

} // namespace
