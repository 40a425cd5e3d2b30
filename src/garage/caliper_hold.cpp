/*
 * Derives the caliper's rotation from the wheel's right axis, which rolling does not move, and the
 * vehicle's up, skipping frames where the two are nearly parallel.
 */
#include "garage/caliper_hold.h"

void CaliperHold::lateUpdate() {
  engine::Transform* wheel = transform().parent();
  if (!wheel || !vehicle) return;
  const engine::Vec3 up = vehicle->transform().up();
  const engine::Vec3 forward = glm::cross(wheel->right(), up);
  if (glm::length(forward) < 1e-3f) return;
  transform().setRotation(engine::lookRotation(glm::normalize(forward), up));
}
