#pragma once
// A fuel station beside a road: a canopy over the forecourt, two pumps, a sign at the road and
// the pump's trigger under the canopy, whose first child is the marker shown while it is free.
// Driving in opens the refuelling menu.

#include <string>
#include <vector>

#include "content/roadside_placements.h"
#include "core/level.h"
#include "driving/fuel_refiller.h"
#include "platform/engine.h"

namespace scenes {

FuelRefiller& buildFuelStation(engine::Transform* parent, const content::FuelStationRecord& record);
// Every station of content/world/fuel_stations.json: the roadside ones under one "FuelStations"
// object, a level's own pump under that level's elements. A level number that is not in the
// list fails with the file and the station.
std::vector<engine::Ref<FuelRefiller>> placeFuelStations(const std::vector<content::FuelStationRecord>& stations,
                                                         const std::vector<engine::Ref<Level>>& levels,
                                                         const std::string& file);

} // namespace scenes
