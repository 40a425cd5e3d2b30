/*
 * Mounts a camera and a trigger volume on the player's vehicle and switches the camera and its HUD
 * frame together. InititateCameraSystem schedules DelayedDetect, which places both objects and, in
 * parking mode, ties the volume's enter and exit responses to ShowCamera and HideCamera. While
 * dontHideAuto is set, the exit response leaves the picture up.
 */
#include "modes/parking_camera_system.h"

#include "frontend/optimizations_anr.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"

void ParkingDetectionVolume::onTriggerEnter(engine::Collider& other) {
  if (!other.isTrigger() || !other.compareTag(kSpotTag)) return;
  ++overlapping_;
  onEnter.invoke();
}

void ParkingDetectionVolume::onTriggerExit(engine::Collider& other) {
  if (!other.isTrigger() || !other.compareTag(kSpotTag)) return;
  // An exit without a counted enter leaves the count at zero.
  if (overlapping_ > 0) --overlapping_;
  onExit.invoke();
}

void ParkingCameraSystem::InititateCameraSystem() {
  UseParkingMode = true;
  invoke("DelayedDetect", kAttachDelaySeconds, [this] { DelayedDetect(); });
}

void ParkingCameraSystem::DelayedDetect() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return; // no vehicle yet: the next call attaches
  inititated = true;
  engine::Transform& car = v->transform();
  const float yaw = car.eulerAngles().y;
  if (detectCamera) {
    engine::Transform& t = detectCamera->transform();
    t.setParent(&car, false);
    t.setLocalPosition(positionOfCamera);
    // A pitch of 90 looks down, and the car's yaw keeps the picture aligned with its heading at
    // the moment of attaching.
    t.setEulerAngles({90, yaw, 0});
  }
  if (detectionCollider) {
    engine::Transform& t = detectionCollider->transform();
    t.setParent(&car, false);
    t.setLocalPosition(positionOfCollider);
    t.setEulerAngles({0, yaw, 0});
    // DelayedDetect can run twice, early from ShowCameraParking and again when the delay ends. A
    // non-zero enterId_ shows that the listeners are already in place, so they are not added a
    // second time.
    if (UseParkingMode && enterId_ == 0) {
      engine::Ref<ParkingCameraSystem> self(this);
      enterId_ = detectionCollider->onEnter.addListener([self] {
        if (self) self->ShowCamera();
      });
      exitId_ = detectionCollider->onExit.addListener([self] {
        if (self) self->HideCamera();
      });
    }
  }
}

void ParkingCameraSystem::ShowCameraParking() {
  if (OptimizationsANR::IsLowEnd()) return;
  // A precision spot can be entered before the attach delay has passed; attaching now gives the
  // picture a camera that is already on the vehicle.
  if (!inititated) DelayedDetect();
  dontHideAuto = true;
  ShowCamera();
}

void ParkingCameraSystem::HideCameraParking() {
  if (OptimizationsANR::IsLowEnd()) return;
  dontHideAuto = false;
  ShowCamera(); // the picture stays until the detection volume next leaves a spot
}

void ParkingCameraSystem::ShowCamera() {
  if (OptimizationsANR::IsLowEnd()) return;
  if (detectCamera) detectCamera->setEnabled(true);
  if (CanvasEntry) CanvasEntry->setActive(true);
}

void ParkingCameraSystem::HideCamera() {
  if (OptimizationsANR::IsLowEnd() || dontHideAuto) return;
  if (detectCamera) detectCamera->setEnabled(false);
  if (CanvasEntry) CanvasEntry->setActive(false);
}

bool ParkingCameraSystem::showing() const {
  return detectCamera && detectCamera->enabled() && CanvasEntry && CanvasEntry->activeInHierarchy();
}
