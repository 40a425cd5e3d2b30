// Reset to road as the player uses it on a hill truck level: the truck has gone off the road
// and lies on its side; the reset key, the controller button or the HUD button puts it back on
// its lane at the last checkpoint passed, upright and at rest, and it drives on from there.

#include <gtest/gtest.h>
#include <string>

#include "core/game_controller_script.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "route/checkpoint.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

constexpr int kHillTruckLevel = 25;

class GameplayResetTest : public testing_support::GameplayPointerFixture {
protected:
  // Down the embankment beside the road, on its side.
  static void throwOffTheRoad(VehiclePhysics& truck) {
    Rigidbody* rb = truck.rigidbody();
    ASSERT_NE(rb, nullptr);
    const Vec3 p = truck.transform().position();
    truck.transform().setPosition(p + truck.transform().right() * 25.0f + Vec3(0, -6, 0));
    truck.transform().setRotation(truck.transform().rotation() * quatFromEuler({0, 0, 90}));
    rb->setVelocity({3, -2, 1});
  }
};

TEST_F(GameplayResetTest, TheKeyAndTheHudButtonPutTheTruckBackOnItsLaneAtTheLastCheckpoint) {
  struct Case {
    const char* name;
    bool hudButton; // else the reset action (key R, the controller's guide button)
  };
  const Case cases[] = {{"key or controller button", false}, {"HUD button", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameControllerScript& gc = play(kHillTruckLevel);
    press(actions::kEngine);
    seconds(2);
    VehiclePhysics* truck = VehiclePhysics::playerVehicle();
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(truck->engineRunning());
    // The first gate is passed, as driving through it does.
    Checkpoint* route = gc.checkPointParent.get();
    ASSERT_NE(route, nullptr);
    ASSERT_GE(route->CPArray.size(), 2u);
    Transform& gate = *route->CPArray[0];
    route->ChangeCheckpoint();
    ASSERT_EQ(gc.lastCheckpoint.get(), &gate);

    throwOffTheRoad(*truck);
    seconds(0.5);
    ASSERT_LT(glm::dot(truck->transform().up(), vec3::up), 0.8f) << "the truck is tipped";
    ASSERT_GT(distance(truck->transform().position(), gate.position()), 20.0f) << "and off the road";
    if (c.hudButton)
      click("HUD/HudPanel/ResetButton");
    else
      press(actions::kResetToRoad);
    seconds(3);
    const Vec3 at = truck->transform().position();
    EXPECT_LT(std::hypot(at.x - gate.position().x, at.z - gate.position().z), 1.5f);
    EXPECT_NEAR(at.y, gate.position().y, 1.0f);
    EXPECT_GT(glm::dot(truck->transform().up(), vec3::up), 0.95f) << "upright again";
    EXPECT_LT(angleBetween(truck->forward(), gate.forward()), 10.0f) << "facing along the lane";
    EXPECT_LT(truck->speedKmh(), 3.0f) << "at rest";
    ASSERT_FALSE(truck->rigidbody()->isKinematic());
    EXPECT_TRUE(truck->canControl);
    // It drives on from there.
    Input::setAxis(actions::kThrottle, 1.0f);
    seconds(4);
    Input::setAxis(actions::kThrottle, 0.0f);
    EXPECT_GT(distance(truck->transform().position(), at), 5.0f);
    EXPECT_GT(glm::dot(truck->transform().up(), vec3::up), 0.9f);
  }
}

} // namespace
