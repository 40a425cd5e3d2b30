#include "driving/camera_view_cycle.h"

namespace {
// The far chase view stands this much further back and higher, looking down a little more.
constexpr float kFarDistance = 1.9f, kFarHeight = 2.0f, kFarExtraPitch = 6.0f;
constexpr float kSeatNearClip = 0.05f; // the windscreen is a hand's width from the eyes
} // namespace

void CameraViewCycle::awake() {
  if (!camera) camera = getComponent<engine::VehicleChaseCamera>();
  if (!lens) lens = getComponent<engine::Camera>();
  if (camera) chase_ = {camera->distance, camera->height, camera->pitchAngle, camera->yawAngle};
  if (lens) usualNearClip_ = lens->nearClipPlane;
}

void CameraViewCycle::nextView() { show(static_cast<View>((static_cast<int>(view_) + 1) % kViewCount)); }

void CameraViewCycle::show(View v) {
  view_ = v;
  if (!camera) return;
  engine::ChaseCameraConfiguration c = chase_;
  if (v == View::FarChase) {
    c.distance *= kFarDistance;
    c.height *= kFarHeight;
    c.pitchAngle += kFarExtraPitch;
  }
  camera->applyConfiguration(c);
  camera->setMode(v == View::DriverSeat ? engine::ChaseCameraMode::DriverSeat
                  : v == View::TopDown  ? engine::ChaseCameraMode::Overhead
                                        : engine::ChaseCameraMode::Behind);
  if (lens) lens->nearClipPlane = v == View::DriverSeat ? kSeatNearClip : usualNearClip_;
}
