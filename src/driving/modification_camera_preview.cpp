/*
 * Stages a showcase shot around a given transform: InitiateCamera places the dolly and aims the
 * camera, and update() then orbits the dolly about the stored target.
 */
#include "driving/modification_camera_preview.h"

#include "platform/engine/time.h"

void ModificationCameraPreview::InitiateCamera(engine::Transform& positionObj) {
  gameObject().setActive(true);
  if (dollyPosition) {
    engine::Transform& dolly = *dollyPosition;
    // The dolly leaves any earlier vehicle before being placed, then joins the new one so it moves
    // along with it.
    dolly.setParent(nullptr, true);
    dolly.setPosition(positionObj.position() + offset);
    dolly.setEulerAngles(positionObj.eulerAngles() + engine::Vec3(0, 90, 0));
    dolly.setParent(&positionObj, true);
  }
  if (virtualCamera) {
    virtualCamera->setLookAt(&positionObj);
    virtualCamera->priority = kShowcasePriority;
  }
  target_ = &positionObj;
}

void ModificationCameraPreview::update() {
  if (!target_ || !dollyPosition || orbitDegreesPerSecond == 0.0f) return;
  dollyPosition->rotateAround(target_->position(), engine::vec3::up, orbitDegreesPerSecond * engine::Time::deltaTime());
}
