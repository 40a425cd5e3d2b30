/*
 * Switches the listed camera objects on or off together through setAll, which also records the
 * state that toggling reads; start leaves them off.
 */
#include "driving/rear_view_camera_controller.h"

void RearViewCameraController::awake() { instance = this; }

void RearViewCameraController::start() { hideRearViewCam(); }

void RearViewCameraController::onDestroy() {
  if (instance.get() == this) instance.reset();
}

void RearViewCameraController::showRearViewCam() { setAll(true); }

void RearViewCameraController::hideRearViewCam() { setAll(false); }

void RearViewCameraController::setAll(bool on) {
  showing_ = on;
  for (const auto& cam : allRearCams)
    if (cam) cam->setActive(on);
}
