#pragma once
// The bus stops of the career levels and the bus's passenger side: the stop objects with their
// shelters and waiting passengers (built from the level records), and on every bus the seated
// passengers, the front door and the paths from the kerb into the bus and out of it.

#include <vector>

#include "content/level_records.h"
#include "platform/engine.h"
#include "platform/vehicle_physics.h"

namespace scenes {

// Names the "Passenger" layer (the passengers' bodies, seen by their look-ahead ray) unless it
// is named already, and returns it.
int definePassengerLayer();

// The stops of one level, under the level's elements.
void buildBusStops(engine::Transform& elements, const std::vector<content::BusStopRecord>& stops);

// The passenger bookkeeping of a player vehicle: seats, door, enter and exit paths, effects.
void addPassengerSide(engine::GameObject& vehicle, const engine::VehicleDefinition& def);

} // namespace scenes
