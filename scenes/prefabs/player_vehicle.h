#pragma once
// The drivable vehicles of the gameplay scene: the physical vehicle of the vehicle package with
// a body model, lamps and spinning wheels to look at, the passenger side, and on the buses
// their random horn; and the level flow's vehicle templates.

#include "platform/engine.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/passenger_side.h"

class GameControllerScript;

namespace scenes {

// The vehicle of that kind in the given paint (linear RGBA), built now.
engine::GameObject& buildPlayerVehicle(engine::VehicleKind kind, engine::Vec4 paint,
                                       const PassengerSideLayout& layout = {});

// A template of that vehicle.
engine::TemplateRef playerVehicleTemplate(engine::VehicleKind kind, engine::Vec4 paint,
                                          const PassengerSideLayout& layout = {});

// The level flow's templates: the school bus, fire truck, boat and truck, and the city bus in
// three paints for the career and the parking levels.
void addPlayerVehicleTemplates(GameControllerScript& gc, const PassengerSideLayout& layout = {});

} // namespace scenes
