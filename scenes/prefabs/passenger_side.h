#pragma once
// The passenger side of a bus: the seated passengers (shown as the seats fill), the sliding
// front door on the kerb side, the paths from the kerb in through the door and out again, and
// the puffs at the door as someone steps in or out. The paths are the bus's children, so they
// move with it.

#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class PassengerEnterExitController;

namespace scenes {

struct PassengerSideLayout {
  int seats = 12; // in two columns from the front
  int enterPaths = 2;
  int exitPaths = 2;
};

// The bookkeeping of a player vehicle; a boat carries its seat count only.
PassengerEnterExitController& addPassengerSide(engine::GameObject& vehicle, const engine::VehicleDefinition& def,
                                               const PassengerSideLayout& layout = {});

} // namespace scenes
