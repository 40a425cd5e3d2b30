#pragma once
// The drivable vehicles of the gameplay scene: the physical vehicle of the vehicle package with
// its low-poly model (body, wheels the physics turns and steers, plates, a boat's wake), lamps
// on the model's lenses, the passenger side, and on the buses their random horn; and the level
// flow's vehicle templates.

#include <optional>
#include <vector>

#include "content/vehicle_list.h"
#include "platform/engine.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/passenger_side.h"

class GameControllerScript;

namespace scenes {

// The vehicle of that kind in the given paint (linear RGBA), built now. A boat given the height
// of the water surface is drawn floating on it.
engine::GameObject& buildPlayerVehicle(engine::VehicleKind kind, engine::Vec4 paint,
                                       const PassengerSideLayout& layout = {},
                                       std::optional<float> waterLevel = std::nullopt);

// A vehicle of that make (a definition of the catalogue, or one changed by a preset).
engine::GameObject& buildPlayerVehicle(const engine::VehicleDefinition& def, engine::Vec4 paint,
                                       const PassengerSideLayout& layout = {},
                                       std::optional<float> waterLevel = std::nullopt);

// A template of that vehicle.
engine::TemplateRef playerVehicleTemplate(engine::VehicleKind kind, engine::Vec4 paint,
                                          const PassengerSideLayout& layout = {},
                                          std::optional<float> waterLevel = std::nullopt);

// The level flow's templates: the school bus, fire truck, boat and truck, and the city bus in
// three paints for the career and the parking levels.
void addPlayerVehicleTemplates(GameControllerScript& gc, const PassengerSideLayout& layout = {},
                               std::optional<float> waterLevel = std::nullopt);

// The physical and drawn make of a vehicle of the player's list: its model's definition with
// the entry's size and handling presets applied.
engine::VehicleDefinition vehicleDefinitionOf(const content::VehicleEntry& entry);
// The player's vehicles as templates, in vehicle-index order (the chosen-vehicle spawner's).
std::vector<engine::TemplateRef> selectableVehicleTemplates(const content::VehicleList& list,
                                                            const PassengerSideLayout& layout = {});
// content/vehicles/vehicles.json, read once per run (the menu and the gameplay scenes share it).
const content::VehicleList& selectableVehicleList();

} // namespace scenes
