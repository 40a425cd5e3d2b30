#pragma once
// The blob shadow under a vehicle: one flat dark quad just above the road, the size of the
// vehicle's footprint. The player's vehicles lift it off with their wheels (AOShadowCar); the
// path-following traffic cars keep it on.

#include "platform/engine.h"
#include "platform/vehicle_physics.h"

namespace scenes {

// Adds the shadow to `vehicle` (its origin at road level); with `car` it shows only while the
// right-hand wheels are on the ground.
engine::GameObject& addBlobShadow(engine::GameObject& vehicle, engine::Vec2 footprint, engine::VehiclePhysics* car);

} // namespace scenes
