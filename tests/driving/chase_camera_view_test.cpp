// The chase view: the chase camera's own camera draws nothing, and its lens reaches the
// virtual camera the screen camera shows.

#include <gtest/gtest.h>

#include "driving/chase_camera_view.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;

class ChaseCameraViewTest : public testing_support::EngineTest {};

TEST_F(ChaseCameraViewTest, TheLensIsSwitchedOffAndTheViewTakesItEveryFrame) {
  auto& g = GameObject::create("VehicleCamera");
  auto& lens = g.addComponent<engine::Camera>();
  auto& view = g.addComponent<platform::VirtualCamera>();
  g.addComponent<ChaseCameraView>();
  EXPECT_FALSE(lens.enabled()) << "only the screen camera draws";
  for (const float fov : {55.0f, 71.5f}) {
    lens.fieldOfView = fov; // the chase camera widens it with speed and nitrous
    lens.nearClipPlane = 0.5f;
    lens.farClipPlane = 1500.0f;
    frames(1);
    EXPECT_FLOAT_EQ(view.fieldOfView, fov);
    EXPECT_FLOAT_EQ(view.nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(view.farClipPlane, 1500.0f);
  }
}

TEST_F(ChaseCameraViewTest, WithoutALensOrAViewNothingChanges) {
  auto& g = GameObject::create("Bare");
  auto& view = g.addComponent<platform::VirtualCamera>();
  view.fieldOfView = 40.0f;
  g.addComponent<ChaseCameraView>();
  frames(2);
  EXPECT_FLOAT_EQ(view.fieldOfView, 40.0f);
}

} // namespace
