// A scene's bodies and static shapes are built while it loads, so its first frame does not pay
// for them.

#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/physics_world.h"

namespace {

class PhysicsSceneLoad : public physics_testing::PhysicsTest {};

TEST_F(PhysicsSceneLoad, TheBodiesAndShapesOfALoadedSceneAreInTheWorldBeforeItsFirstStep) {
  engine::SceneManager::registerScene(41, "CratesOnGround", [this] {
    ground();
    box("Crate", {0, 2, 0});
    box("Crate2", {3, 2, 0}, {1, 2, 1});
  });
  engine::SceneManager::loadScene(41);
  engine::PhysicsWorld* world = engine::PhysicsWorld::find();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->dynamicsWorld().getNumCollisionObjects(), 3) << "the ground and both crates, no step taken";
}

} // namespace
