#pragma once
// The fire truck's water sequence: a cannon on its roof that, on a timeline, swings towards the
// kerb and sprays water (particles) while the truck stands at a fire stop. The truck's
// passenger side hands the sequence to the stop (playableDirectorOfTruckWaterThrowing).

#include <vector>

#include "content/roadside_placements.h"
#include "core/level.h"
#include "platform/engine.h"
#include "platform/vehicle_physics.h"

namespace scenes {

// Adds the cannon and its timeline to a built fire truck.
void addWaterCannon(engine::GameObject& truck, const engine::VehicleDefinition& def);

// The fire stops of content/world/fire_stops.json under their levels' elements: a burning
// kiosk at the kerb and the stop the truck halts at, which plays the truck's water sequence
// and puts the fire out. A level number that is not in the list fails with the file.
void placeFireStops(const std::vector<content::RoadsidePlacement>& stops, const std::vector<engine::Ref<Level>>& levels,
                    const std::string& file);

// The hydrants of content/world/fire_stops.json under their levels' elements: driving up to one
// stops the truck for a hold-to-fill task (the scene's RefuelCanvas) that fills its water tank;
// the truck drives on once the tank is full.
void placeHydrants(const std::vector<content::RoadsidePlacement>& hydrants,
                   const std::vector<engine::Ref<Level>>& levels, const std::string& file);

} // namespace scenes
