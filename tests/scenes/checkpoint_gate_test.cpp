#include <gtest/gtest.h>

#include "platform/physics.h"
#include "route/checkpoint.h"
#include "scenes/prefabs/checkpoint_gate.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

class CheckpointGateTest : public testing_support::EngineTest {};

// A gate counts every vehicle body that passes between its posts: a bus on the road, a truck
// bouncing over a bump, a boat whose hull rides below the water line the gate stands on.
TEST_F(CheckpointGateTest, AGateCatchesEveryBodyPassingBetweenItsPosts) {
  struct Case {
    const char* name;
    float bottom, top; // of the body, relative to the gate's foot
    bool counts;
  };
  const Case cases[] = {
      {"bus on the road", 0.3f, 3.5f, true},
      {"boat hull below the water line", -2.2f, -0.4f, true},
      {"truck in the air over a bump", 1.5f, 5.0f, true},
      {"something deep under the gate", -12.0f, -9.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float water = -1.0f;
    Checkpoint* route = nullptr;
    SceneManager::registerScene(2, "Gates", [&] {
      GameObject& level = GameObject::create("Level");
      content::CheckpointRecord first, second;
      first.pose.position = {0, water, 0};
      second.pose.position = {0, water, 100};
      route = &scenes::buildCheckpointChain(level.transform(), {first, second});
      route->isCurrentLevel = true;
      route->gameObject().setActive(true);
    });
    SceneManager::loadScene(2);
    frames(1);
    GameObject& body = GameObject::create("Vehicle");
    body.setTag("Player");
    const float h = c.top - c.bottom;
    body.addComponent<BoxCollider>(Vec3(2.5f, h, 8)).setCenter({0, h / 2, 0});
    auto& rb = body.addComponent<Rigidbody>();
    rb.setKinematic(true);
    for (float z = -20; z <= 20; z += 0.5f) {
      body.transform().setPosition({0, water + c.bottom, z});
      frames(1);
    }
    EXPECT_EQ(route->CPIndex, c.counts ? 1 : 0);
  }
}

} // namespace
