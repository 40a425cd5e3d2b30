#pragma once
// The waypoint-path AI car: a kinematic body on the "TrafficAI" layer tagged
// "AutonomousVehicle", with its solid box, a wider trigger box for the zones it drives through
// and for the player's vehicle touching or passing it, its walker, behaviour and route
// follower, a muted engine hum and one of the traffic car models.

#include "platform/engine.h"

namespace scenes {

// Variant picks the model (wrapping over the models there are).
engine::TemplateRef trafficCarTemplate(int variant);
// Registers "VehiclePrefabs/veh1" .. "veh16" (the endless drive's cars) from the car template.
void registerTrafficCarTemplates();

} // namespace scenes
