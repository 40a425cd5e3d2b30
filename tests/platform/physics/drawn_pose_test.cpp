// Rigid bodies are drawn between their last two physics steps, at the frame's share of the
// next step, with everything under them; game code keeps reading the simulated poses.

#include <functional>
#include <gtest/gtest.h>

#include "platform/physics.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

void expectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Frames of 1/60 s over physics steps of 0.02 s: most frames end between two steps.
class DrawnPoseTest : public testing_support::EngineTest {
protected:
  DrawnPoseTest() : EngineTest(1.0 / 60.0) {}

  // A weightless box gliding along +x and turning about the vertical, with a wheel beside it.
  Rigidbody& glider() {
    auto& g = GameObject::create("Glider");
    g.transform().setPosition({0, 5, 0});
    g.addComponent<BoxCollider>(Vec3(1, 1, 1));
    auto& rb = g.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setDrag(0);
    rb.setAngularDrag(0);
    auto& wheel = GameObject::create("Wheel", &g.transform());
    wheel.transform().setLocalPosition({1.5f, -0.5f, 0});
    frames(2); // in the world after the first physics step
    rb.setVelocity({6, 0, 0});
    rb.setAngularVelocity({0, 2, 0});
    return rb;
  }
};

TEST_F(DrawnPoseTest, AMovingBodyAndItsChildrenAreDrawnBetweenItsLastTwoStepsByTheAccumulatorsShare) {
  Rigidbody& rb = glider();
  Transform& body = rb.transform();
  Transform& wheel = *body.find("Wheel");
  int between = 0;
  for (int frame = 0; frame < 12; ++frame) {
    frames(1);
    const float share = Time::fixedInterpolation();
    const Vec3 prev = rb.previousPosition(), now = body.position();
    ASSERT_GT(glm::distance(prev, now), 0.05f) << "the body moves every step";
    const Vec3 drawn = rb.interpolatedPosition();
    expectVec(drawn, glm::mix(prev, now, share));
    expectVec(body.drawnPosition(), drawn);
    const Quat turn = glm::slerp(rb.previousRotation(), body.rotation(), share);
    EXPECT_LT(angleBetween(body.drawnRotation(), turn), 0.01f);
    if (share > 0.05f && share < 0.95f) {
      ++between;
      EXPECT_GT(glm::distance(drawn, prev), 1e-3f) << "frame " << frame;
      EXPECT_GT(glm::distance(drawn, now), 1e-3f) << "frame " << frame;
    }
    // The wheel rides with the drawn body: same offset from it, turned with it.
    const Vec3 local = body.inverseTransformPoint(wheel.position());
    expectVec(wheel.drawnPosition(), drawn + turn * local);
    // Drawing reads the poses; it does not move anything game code sees.
    expectVec(body.position(), now);
  }
  EXPECT_GE(between, 6) << "the frames fall between the steps";
}

TEST_F(DrawnPoseTest, StillBodiesAndObjectsWithoutBodiesAreDrawnExactlyAtTheirTransforms) {
  auto& ground = GameObject::create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>(Vec3(50, 1, 50));
  struct Case {
    const char* name;
    std::function<Transform&()> build;
  };
  const Case cases[] = {
      {"a box asleep on the ground",
       []() -> Transform& {
         auto& g = GameObject::create("Resting");
         g.transform().setPosition({0, 0.5f, 0});
         g.addComponent<BoxCollider>(Vec3(1, 1, 1));
         g.addComponent<Rigidbody>();
         return g.transform();
       }},
      {"a kinematic body left alone",
       []() -> Transform& {
         auto& g = GameObject::create("Post");
         g.transform().setPosition({5, 2, 0});
         g.addComponent<BoxCollider>(Vec3(1, 1, 1));
         g.addComponent<Rigidbody>().setKinematic(true);
         return g.transform();
       }},
      {"an object without a body",
       []() -> Transform& {
         auto& g = GameObject::create("Sign");
         g.transform().setPosition({-5, 3, 1});
         g.transform().setEulerAngles({0, 30, 0});
         return g.transform();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = c.build();
    auto& child = GameObject::create("Lamp", &t);
    child.transform().setLocalPosition({0.3f, 0.6f, -0.2f});
    seconds(4); // long enough for a resting body to fall asleep
    frames(1);
    ASSERT_GT(Time::fixedInterpolation(), 0.05f) << "the frame ends between two steps";
    if (const auto* rb = t.gameObject().getComponent<Rigidbody>()) {
      EXPECT_TRUE(rb->isSleeping() || rb->isKinematic());
    }
    EXPECT_EQ(t.drawnMatrix(), t.localToWorldMatrix());
    EXPECT_EQ(t.drawnPosition(), t.position());
    EXPECT_EQ(child.transform().drawnMatrix(), child.transform().localToWorldMatrix());
  }
}

TEST_F(DrawnPoseTest, ABodyPutSomewhereByGameCodeIsDrawnThereAndBlendsAgainFromThere) {
  Rigidbody& rb = glider();
  Transform& body = rb.transform();
  frames(2);
  const Vec3 jump{100, 5, 0};
  body.setPosition(jump);
  EXPECT_EQ(rb.interpolatedPosition(), jump) << "a teleport is not smeared over a step";
  EXPECT_EQ(body.drawnPosition(), jump);
  seconds(0.2);
  frames(1);
  const float share = Time::fixedInterpolation();
  expectVec(rb.interpolatedPosition(), glm::mix(rb.previousPosition(), body.position(), share));
  EXPECT_GT(body.position().x, jump.x) << "it glides on from where it was put";
}

} // namespace
