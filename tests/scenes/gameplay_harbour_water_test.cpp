// The harbour water of the gameplay scene: the bus that falls in is put back on the road at the
// last checkpoint; anything else that falls in stays there.

#include <gtest/gtest.h>
#include <string>

#include "content/json_reader.h"
#include "content/road_network.h"
#include "core/game_controller_script.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

class GameplayHarbourWaterTest : public testing_support::GameplaySceneFixture {
protected:
  // Above the middle of the first harbour basin, a little over the water.
  static Vec3 overTheWater() {
    const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
    for (const content::Area& a : net.areas)
      if (a.kind == "water") return {a.center[0], net.waterLevel + 3.0f, a.center[2]};
    ADD_FAILURE() << "the network has no water";
    return {};
  }
};

TEST_F(GameplayHarbourWaterTest, TheBusThatFallsInComesBackAtTheLastCheckpointAndACrateStaysIn) {
  GameControllerScript& gc = play(0);
  seconds(1);
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  ASSERT_TRUE(gc.lastCheckpoint);
  const Vec3 checkpoint = gc.lastCheckpoint->position();
  const Vec3 water = overTheWater();

  struct Case {
    const char* name;
    bool isBus;
  };
  for (const Case c : {Case{"a crate", false}, Case{"the bus", true}}) {
    SCOPED_TRACE(c.name);
    GameObject* faller = &bus->gameObject();
    if (!c.isBus) {
      faller = &GameObject::create("Crate");
      faller->addComponent<BoxCollider>(Vec3(1, 1, 1));
      faller->addComponent<Rigidbody>().setMass(50);
    }
    faller->transform().setPosition(water);
    faller->getComponent<Rigidbody>()->setVelocity({0, -4, 0});
    seconds(4);
    const Vec3 at = faller->transform().position();
    if (c.isBus) {
      EXPECT_LT(distance(Vec3(at.x, 0, at.z), Vec3(checkpoint.x, 0, checkpoint.z)), 3.0f) << "back at the checkpoint";
      EXPECT_GT(at.y, water.y - 3.0f) << "on the road, not in the basin";
    } else {
      EXPECT_LT(distance(Vec3(at.x, 0, at.z), Vec3(water.x, 0, water.z)), 2.0f) << "it is still in the harbour";
      EXPECT_GT(distance(bus->transform().position(), water), 20.0f) << "and the bus was not moved for it";
    }
  }
}

} // namespace
