#pragma once
// The traffic rules on the HUD (content/ui/gameplay_rules.json): the speed limit sign and its
// checker, the rules panel, the red and green bar with its stars and the seat-belt control.

#include "core/game_controller_script.h"

class CarSpeedFineChecker;

namespace scenes {

CarSpeedFineChecker& buildRulesHud(GameControllerScript& gc);

} // namespace scenes
