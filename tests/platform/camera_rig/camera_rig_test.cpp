/*
 * Checks which virtual camera drives the real one and how the view moves. The fixture puts a
 * Camera and a CameraBrain on one object; tests add virtual cameras, step frames, and read the
 * outcome from the real camera's transform or the brain's active camera. Priority and liveness
 * decide the choice, while follow, look-at and noise shape the view of the chosen camera.
 */
#include <gtest/gtest.h>

#include "platform/camera_rig.h"
#include "support/engine_test.h"

using namespace engine;
using platform::CameraBrain;
using platform::VirtualCamera;

namespace {

class CameraRigTest : public testing_support::EngineTest {
protected:
  void SetUp() override {
    auto& cam = GameObject::create("MainCamera");
    camera = &cam.addComponent<Camera>();
    brain = &cam.addComponent<CameraBrain>();
    // The switching test relies on this length: one frame falls well inside the blend and 0.6
    // seconds goes past its end.
    brain->blendSeconds = 0.5f;
  }
  VirtualCamera& vcam(const std::string& name, int priority, Vec3 at) {
    auto& g = GameObject::create(name);
    g.transform().setPosition(at);
    auto& v = g.addComponent<VirtualCamera>();
    v.priority = priority;
    return v;
  }
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraRigTest, TheHighestLivePriorityIsShownAndSwitchesBlend) {
  auto& low = vcam("instCamera", 10, {0, 5, 0});
  auto& high = vcam("destCamera", 20, {100, 5, 0});
  high.fieldOfView = 40;
  frames(1);
  EXPECT_EQ(brain->activeCamera(), &high);
  EXPECT_EQ(camera->transform().position(), Vec3(100, 5, 0)) << "the first camera is cut to";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
  high.gameObject().setActive(false);
  frames(1);
  EXPECT_EQ(brain->activeCamera(), &low);
  // The blend runs from x = 100 to x = 0, so one frame in it is still in the first half; a cut
  // would read 0 here.
  EXPECT_GT(camera->transform().position().x, 50.0f) << "blending, not cut";
  seconds(0.6);
  EXPECT_NEAR(camera->transform().position().x, 0.0f, 1e-3f);
  // Equal priorities: the one enabled last wins.
  auto& same = vcam("same", 10, {0, 50, 0});
  frames(1);
  EXPECT_EQ(brain->activeCamera(), &same);
  // Now the highest priority of all, but its object has been inactive since the first switch, so
  // once the other two are disabled nothing is left to show.
  high.priority = 100;
  same.setEnabled(false);
  low.setEnabled(false);
  frames(1);
  EXPECT_EQ(brain->activeCamera(), nullptr) << "an inactive camera is never live";
}

TEST_F(CameraRigTest, FollowKeepsTheOffsetAndLooksAtItsTarget) {
  auto& target = GameObject::create("bus");
  target.transform().setPosition({10, 0, 10});
  auto& v = vcam("follow", 10, {10, 5, 0});
  v.setFollow(&target.transform());
  v.setLookAt(&target.transform());
  frames(1);
  target.transform().setPosition({50, 0, 10});
  frames(1);
  // The camera began at (10, 5, 0) with the target at (10, 0, 10), an offset of (0, 5, -10). With
  // the target at x = 50 that puts it at (50, 5, 0).
  EXPECT_NEAR(camera->transform().position().x, 50.0f, 1e-3f);
  EXPECT_NEAR(camera->transform().position().z, 0.0f, 1e-3f);
  const Vec3 toTarget = glm::normalize(Vec3(50, 0, 10) - camera->transform().position());
  EXPECT_GT(glm::dot(camera->transform().forward(), toTarget), 0.999f);
}

TEST_F(CameraRigTest, NoiseShakesAroundTheViewWithoutDrifting) {
  auto& target = GameObject::create("t");
  auto& v = vcam("noisy", 10, {0, 2, -10});
  v.setLookAt(&target.transform());
  v.noise = {2.0f, 1.0f};
  float maxAngle = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // From (0, 2, -10) to the target at the origin is (0, -2, 10), so the angle measured is the
    // shake alone. Its maximum must show some movement yet stay bounded over all 120 frames.
    maxAngle = std::max(maxAngle, angleBetween(camera->transform().forward(), Vec3(0, -2, 10)));
  }
  EXPECT_GT(maxAngle, 0.2f);
  EXPECT_LT(maxAngle, 5.0f);
}

} // namespace
