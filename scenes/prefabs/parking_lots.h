#pragma once
// The parking lots of the parking levels: paved floors fenced by low walls, with cones,
// barriers, parked cars and kerbs on them, and the decks and ramps of the multi-storey car
// park. Every obstacle carries its own collider and (except the parked cars' bodies, drawn by
// their models) its mesh renderer, so a touch counts and marks it.

#include <vector>

#include "content/parking_lots.h"
#include "platform/engine.h"

class ParkingModeController;

namespace scenes {

struct ParkingLotObjects {
  engine::Ref<engine::GameObject> root;
  // The ramp volumes of the multi-storey car park: entering the foot asks to drive up, the top
  // to drive down.
  std::vector<engine::Ref<engine::GameObject>> rampFeet, rampTops;
  std::vector<float> rampYaws; // the way up each ramp, degrees
};

ParkingLotObjects buildParkingLots(const content::ParkingLots& lots);

} // namespace scenes
