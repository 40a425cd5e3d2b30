/*
 * Casts rays at colliders that stand still and checks the object, distance, point and normal that
 * come back. RaycastTest lines up its walls and trigger before each test, and the RayCase table
 * sends the same ray through them with different reach, layer mask and trigger rule. The last test
 * uses its own scene to check how hits are named on a compound body and on a triangle mesh.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

using namespace engine;
using physics_testing::PhysicsTest;

namespace {

// Three walls on the +z axis at 5, 10 and 15 m on layers 1, 2 and 3, and a trigger at 2 m.
class RaycastTest : public PhysicsTest {
protected:
  // The tests on this fixture cast without stepping a frame, so queries have to see colliders that
  // were only just created.
  void SetUp() override {
    for (int i = 1; i <= 3; ++i) {
      auto& w = GameObject::create("Wall" + std::to_string(i));
      w.transform().setPosition({0, 0, 5.0f * i});
      // The walls are 0.5 m thick, so their near faces are at 4.75, 9.75 and 14.75 m. Those are
      // the distances in the table, and the trigger's face is at 1.75 m.
      w.addComponent<BoxCollider>(Vec3(4, 4, 0.5f));
      w.setLayer(i);
    }
    auto& t = GameObject::create("Zone");
    t.transform().setPosition({0, 0, 2});
    t.addComponent<BoxCollider>(Vec3(4, 4, 0.5f)).setTrigger(true);
  }
};

struct RayCase {
  const char* name;
  float maxDistance;
  unsigned mask;
  TriggerHits triggers;
  const char* expected; // nullptr: no hit
  // Also the expected z of the hit point, because the ray runs from the origin along z. Not read
  // when no hit is expected.
  float distance;
};

class RaycastCases : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCases, FirstHitFollowsDistanceMaskAndTriggerRules) {
  const RayCase& c = GetParam();
  // The direction has length 2, so a distance counted in multiples of it would give 2.375 for
  // Wall1 instead of 4.75.
  auto hit = Physics::raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.triggers);
  if (!c.expected) {
    EXPECT_FALSE(hit.has_value()) << c.name;
    return;
  }
  ASSERT_TRUE(hit.has_value()) << c.name;
  EXPECT_EQ(hit->gameObject->name(), c.expected) << c.name;
  EXPECT_NEAR(hit->distance, c.distance, 0.02f) << c.name;
  EXPECT_NEAR(hit->point.z, c.distance, 0.02f) << c.name;
  // The normal faces back along the ray, out of the surface it struck.
  EXPECT_LT(hit->normal.z, -0.99f) << c.name;
  EXPECT_EQ(hit->transform, &hit->gameObject->transform());
}

// A reach of 4 m ends 0.75 m short of Wall1. The Ignore cases pass through the trigger on their
// way, and Collide makes it the first hit.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCases,
    ::testing::Values(
        RayCase{"unlimited", Physics::kUnlimited, LayerMask::everything(), TriggerHits::Ignore, "Wall1", 4.75f},
        RayCase{"tooShort", 4.0f, LayerMask::everything(), TriggerHits::Ignore, nullptr, 0},
        RayCase{"maskSkipsLayer1", 100.0f, LayerMask::bit(2) | LayerMask::bit(3), TriggerHits::Ignore, "Wall2", 9.75f},
        RayCase{"onlyLayer3", Physics::kUnlimited, LayerMask::bit(3), TriggerHits::Ignore, "Wall3", 14.75f},
        RayCase{"noLayer", 100.0f, LayerMask::bit(7), TriggerHits::Ignore, nullptr, 0},
        RayCase{"triggersAsked", 100.0f, LayerMask::everything(), TriggerHits::Collide, "Zone", 1.75f}));

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirst) {
  auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1});
  // Three hits and not four: without a trigger argument the zone is left out.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name(), "Wall1");
  EXPECT_EQ(hits[2].gameObject->name(), "Wall3");
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_TRUE(Physics::raycastAll({0, 0, 0}, {0, 0, 0}).empty()) << "a zero direction hits nothing";
}

TEST_F(PhysicsTest, RayNamesTheChildColliderOfACompoundAndTheStaticMesh) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
  // Both triangles are wound so that the cross product of their edges points up, matching the
  // upward normal checked at the end.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  GameObject::create("Road").addComponent<MeshCollider>(mesh);
  auto& car = GameObject::create("Car");
  car.transform().setPosition({0, 5, 0});
  // Kinematic, so the car stays at y = 5 while the frame below runs.
  car.addComponent<Rigidbody>().setKinematic(true);
  auto& roof = GameObject::create("Roof", &car.transform());
  roof.transform().setLocalPosition({0, 1, 0});
  roof.addComponent<BoxCollider>(Vec3(2, 0.2f, 2));
  auto& floor = GameObject::create("Floor", &car.transform());
  floor.transform().setLocalPosition({0, -1, 0});
  floor.addComponent<BoxCollider>(Vec3(2, 0.2f, 2));
  frames(1);
  auto fromAbove = Physics::raycast({0, 20, 0}, {0, -1, 0});
  ASSERT_TRUE(fromAbove);
  EXPECT_EQ(fromAbove->gameObject->name(), "Roof");
  EXPECT_EQ(fromAbove->rigidbody, car.getComponent<Rigidbody>());
  // Starts above the road and below the car, whose floor panel has its underside at 5 - 1 - 0.1 =
  // 3.9 m.
  auto fromBelow = Physics::raycast({0, 1, 0}, {0, 1, 0});
  ASSERT_TRUE(fromBelow);
  EXPECT_EQ(fromBelow->gameObject->name(), "Floor");
  // At x = z = 20 the ray passes well clear of the car and meets only the road.
  auto road = Physics::raycast({20, 10, 20}, {0, -1, 0});
  ASSERT_TRUE(road);
  EXPECT_EQ(road->gameObject->name(), "Road");
  EXPECT_NEAR(road->distance, 10.0f, 0.01f);
  EXPECT_GT(road->normal.y, 0.99f);
}

} // namespace
