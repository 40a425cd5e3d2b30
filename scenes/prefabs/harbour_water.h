#pragma once
// The harbour basins of the road network as water triggers: a vehicle that falls in is put
// back on the road. Amber beacons pulse at the basins' corners.

#include "content/road_network.h"
#include "core/level_manager.h"
#include "platform/engine.h"

namespace scenes {

// A trigger per "water" area, from the water level down to the basin floor, handed to the
// level manager (which gives each the level flow).
void placeHarbourWater(const content::RoadNetwork& net, LevelManager& manager);

} // namespace scenes
