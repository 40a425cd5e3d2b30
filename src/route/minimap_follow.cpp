/*
 * After each frame's updates, places itself height units above the player vehicle and copies only
 * its yaw, so pitch and roll do not tilt the map.
 */
#include "route/minimap_follow.h"

#include "platform/vehicle_physics.h"

void MinimapFollow::awake() {
  transform().setPosition({0, height, 0});
  transform().setEulerAngles({90, 0, 0});
}

void MinimapFollow::lateUpdate() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return;
  const engine::Vec3 p = v->transform().position();
  transform().setPosition({p.x, p.y + height, p.z});
  transform().setEulerAngles({90, v->transform().eulerAngles().y, 0});
}
