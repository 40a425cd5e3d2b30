/*
 * Each update copies the player vehicle's speed and gear to whichever widgets are set, falling
 * back to 0 km/h and N without a vehicle.
 */
#include "driving/speed_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/vehicle_physics.h"

void SpeedReadout::update() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  const float kmh = v ? v->speedKmh() : 0.0f;
  if (speed) speed->text = std::to_string(static_cast<int>(std::lround(kmh))) + "\nkm/h";
  if (gear) gear->text = v ? v->gearLabel() : "N";
  if (gauge) gauge->setFillAmount(std::min(1.0f, kmh / 100.0f));
}
