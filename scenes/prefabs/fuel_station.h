#pragma once
// A fuel station beside a road: a canopy over the forecourt, two pumps, a sign at the road and
// the pump's trigger under the canopy, whose first child is the marker shown while it is free.
// Driving in opens the refuelling menu.

#include <vector>

#include "content/fuel_stations.h"
#include "driving/fuel_refiller.h"
#include "platform/engine.h"

namespace scenes {

FuelRefiller& buildFuelStation(engine::Transform* parent, const content::FuelStationRecord& record);
// Every station of content/world/fuel_stations.json under one "FuelStations" object.
std::vector<engine::Ref<FuelRefiller>> placeFuelStations(const std::vector<content::FuelStationRecord>& stations);

} // namespace scenes
