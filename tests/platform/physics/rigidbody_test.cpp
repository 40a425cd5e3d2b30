/*
 * Steps small scenes for a set time and compares positions, velocities and angles with values
 * worked out by hand. Bodies come from box() or are put together from a root and child colliders,
 * and are then dropped, pushed, constrained or tipped. Where a test pushes a body or sets its
 * velocity, it runs a frame or two first so that the body is in the world by then.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_fixture.h"

using namespace engine;
using physics_testing::PhysicsTest;

namespace {

TEST_F(PhysicsTest, DroppedBoxFallsUnderGravityAndComesToRestOnTheGround) {
  ground();
  auto& b = box("Box", {0, 5, 0});
  auto* rb = b.getComponent<Rigidbody>();
  seconds(0.5);
  // Free fall for 0.5 s: 0.5 * 9.81 * 0.25 = 1.23 m.
  EXPECT_NEAR(b.transform().position().y, 5.0f - 1.23f, 0.1f);
  // The exact free-fall speed is 9.81 * 0.5 = 4.9 m/s; the limit leaves room for stepping.
  EXPECT_LT(rb->velocity().y, -4.0f);
  // The whole 4.5 m drop takes just under one second, so this leaves over two seconds to settle.
  seconds(3);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f) << "rests on top of the ground";
  EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndForcesButFollowsItsTransform) {
  auto& b = box("Kin", {0, 5, 0});
  auto* rb = b.getComponent<Rigidbody>();
  rb->setKinematic(true);
  frames(2);
  // On a dynamic body of 1 kg, even one 0.02 s step of this force would add 20 m/s.
  rb->addForce({0, 1000, 0});
  seconds(1);
  EXPECT_FLOAT_EQ(b.transform().position().y, 5.0f);
  b.transform().setPosition({3, 5, 0});
  frames(2);
  EXPECT_FLOAT_EQ(b.transform().position().x, 3.0f);
}

TEST_F(PhysicsTest, ForceGivesTheExpectedAcceleration) {
  auto& b = box("Box", {0, 0, 0}, {1, 1, 1}, 10.0f);
  auto* rb = b.getComponent<Rigidbody>();
  rb->setUseGravity(false);
  frames(1);
  struct Pusher : Behaviour {
    Rigidbody* rb = nullptr;
    // A force lasts for one step, so it is added again in each: 20 N / 10 kg * 0.02 s gives 0.04
    // m/s, and 50 steps make 2 m/s.
    void fixedUpdate() override { rb->addForce({20, 0, 0}); }
  };
  b.addComponent<Pusher>().rb = rb;
  seconds(1.0);
  // 20 N on 10 kg for about one second: 2 m/s.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 0.1f);
  // Skips the mass and shows in velocity() without another step: the 10 kg body gains the full 5
  // m/s.
  rb->addForce({0, 0, 5}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
}

// Lists which motions remain under a set of frozen axes.
struct ConstraintCase {
  const char* name;
  unsigned flags;
  bool moves;
  bool falls;
  bool turns;
};

class ConstraintTest : public PhysicsTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintTest, FrozenAxesStayPut) {
  const auto& c = GetParam();
  auto& b = box("Box", {0, 5, 0});
  auto* rb = b.getComponent<Rigidbody>();
  rb->setConstraints(c.flags);
  frames(1);
  // An off-centre push: moves the body sideways and spins it.
  rb->addForceAtPosition({10, 0, 0}, b.transform().position() + Vec3(0, 0.5f, 0.5f), ForceMode::Impulse);
  // The 10 N s impulse gives 1 kg about 10 m/s, or some 5 m in this time, and a free fall covers
  // 1.23 m. Both are well past the limits below.
  seconds(0.5);
  const Vec3 p = b.transform().position();
  // Comparing with == tests both directions: a frozen axis that moves fails, and so does a free
  // one that stays still.
  EXPECT_EQ(p.x > 0.5f, c.moves) << c.name;
  EXPECT_EQ(p.y < 4.5f, c.falls) << c.name;
  EXPECT_EQ(angleBetween(b.transform().rotation(), identityQuat()) > 5.0f, c.turns) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Axes, ConstraintTest,
                         ::testing::Values(ConstraintCase{"none", kConstraintNone, true, true, true},
                                           ConstraintCase{"freezeAll", kFreezeAll, false, false, false},
                                           ConstraintCase{"rotationOnly", kFreezeRotation, true, true, false},
                                           ConstraintCase{"positionYOnly", kFreezePositionY, true, false, true}));

TEST_F(PhysicsTest, ChildCollidersFormOneCompoundWithTheBodyAbove) {
  ground();
  auto& root = GameObject::create("Cart");
  root.transform().setPosition({0, 3, 0});
  root.addComponent<Rigidbody>().setMass(50);
  // No collider on the root: the body rests on a child box hanging 1 m below it.
  auto& child = GameObject::create("Skid", &root.transform());
  child.transform().setLocalPosition({0, -1, 0});
  child.addComponent<BoxCollider>(Vec3(2, 0.5f, 2));
  seconds(3);
  // The 0.5 m thick skid rests with its centre at 0.25 m, and the root is 1 m above that.
  EXPECT_NEAR(root.transform().position().y, 1.25f, 0.05f);
  EXPECT_EQ(child.getComponent<BoxCollider>()->attachedRigidbody(), root.getComponent<Rigidbody>());
}

TEST_F(PhysicsTest, CentreOfMassDecidesWhetherAPoleTips) {
  ground();
  auto pole = [&](const char* name, float x, float comY) -> GameObject& {
    auto& g = box(name, {x, 2.0f, 0}, {0.4f, 4, 0.4f}, 10);
    g.transform().setEulerAngles({0, 0, 10}); // leaning
    g.getComponent<Rigidbody>()->setCenterOfMass({0, comY, 0});
    return g;
  };
  // Leaning by 10 degrees shifts the centre of mass sideways by its height above the foot times
  // tan 10. At 0.05 m that is about 0.01 m, inside the 0.2 m half width; at 2 m it is 0.35 m,
  // outside it, so the pole tips.
  auto& low = pole("Low", 0, -1.95f);
  auto& high = pole("High", 10, 0.0f);
  seconds(4);
  EXPECT_LT(angleBetween(low.transform().up(), vec3::up), 15.0f) << "weighted at the foot, it rights itself";
  EXPECT_GT(angleBetween(high.transform().up(), vec3::up), 60.0f) << "weighted at the middle, it falls over";
}

TEST_F(PhysicsTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
  auto& b = box("Box", {0, 10, 0});
  auto* rb = b.getComponent<Rigidbody>();
  // With no ground in the scene the box is still falling, so its last two steps differ in height.
  seconds(0.5);
  const float prev = rb->previousPosition().y, now = b.transform().position().y;
  EXPECT_LT(now, prev);
  const float mid = rb->interpolatedPosition().y;
  EXPECT_GE(mid, now - 1e-4f);
  EXPECT_LE(mid, prev + 1e-4f);
}

TEST_F(PhysicsTest, ContinuousCollisionStopsAFastSmallBodyAtAThinWall) {
  auto& wall = GameObject::create("Wall");
  wall.transform().setPosition({0, 0, 10});
  wall.addComponent<BoxCollider>(Vec3(10, 10, 0.1f));
  auto& bullet = box("Pellet", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, 0.1f);
  auto* rb = bullet.getComponent<Rigidbody>();
  rb->setUseGravity(false);
  frames(1);
  // In one step the pellet could go from one side of the 0.1 m wall to the other without ever
  // overlapping it.
  rb->setVelocity({0, 0, 200}); // 4 m per step, far more than its size
  seconds(0.5);
  // Unstopped, it would be near z = 100 by now.
  EXPECT_LT(bullet.transform().position().z, 10.0f);
}

} // namespace
