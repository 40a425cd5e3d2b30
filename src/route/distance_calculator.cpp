/*
 * Adds up the straight steps between the vehicle's positions on successive frames while record is
 * set.
 */
#include "route/distance_calculator.h"

#include <cstdio>

#include "platform/vehicle_physics.h"

void DistanceCalculator::awake() { instance = this; }

void DistanceCalculator::ToggleRecord() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return; // no vehicle yet: the next frame tries again
  playerTransform = v->transform();
  previousLoc = v->transform().position();
  record = true;
}

void DistanceCalculator::update() {
  if (!record) return;
  // A lost vehicle restarts the measurement from the next one's position, while the total so far
  // is kept.
  if (!playerTransform) {
    ToggleRecord();
    return;
  }
  const engine::Vec3 now = playerTransform->position();
  totalDistance += engine::distance(previousLoc, now);
  // A total of 375 units shows as 2.50 km.
  tempDistance = totalDistance / kUnitsPerKm;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f km", static_cast<double>(tempDistance));
  if (distanceText) distanceText->setText(buf);
  previousLoc = now;
}
