#pragma once
// The traffic damage of the levels that count the AI cars' hits on the player's vehicle: a
// health bar on the HUD (content/ui/gameplay_traffic_damage.json), the red flash of a hit,
// the TrafficDamageController that keeps the health and the sensor that hands it each hit;
// an empty bar fails the level.

#include "core/game_controller_script.h"

class TrafficDamageController;

namespace scenes {

TrafficDamageController& buildTrafficDamageHud(GameControllerScript& gc);

} // namespace scenes
