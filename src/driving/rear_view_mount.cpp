/*
 * Places the camera above and behind the player's vehicle each frame, facing backwards.
 */
#include "driving/rear_view_mount.h"

#include <cmath>

#include "platform/vehicle_physics.h"

void RearViewMount::lateUpdate() {
  const engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return;
  const engine::Transform& t = v->transform();
  const engine::Vec3 back = -t.forward();
  const engine::Vec3 eye = t.position() + engine::vec3::up * height + back * behind;
  // With 40 m and 8 degrees the aim point drops about 5.6 m.
  const float drop = lookAhead * std::tan(glm::radians(lookDown));
  transform().setPosition(eye);
  transform().lookAt(eye + back * lookAhead - engine::vec3::up * drop);
}
