#pragma once
// The garage's workshop: a tiled floor, walls with a roller door, shelves, tyre stacks and a
// workbench, ceiling light panels with their lamps, and the turntable the vehicle stands on
// at the origin, facing +Z.

#include "platform/engine.h"

namespace scenes::garage_parts {

// Builds the room for a vehicle up to `vehicleLength` metres long; returns the turntable.
engine::GameObject& buildGarageRoom(float vehicleLength);

} // namespace scenes::garage_parts
