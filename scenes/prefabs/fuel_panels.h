#pragma once
// The fuel HUD: the gauge on the HUD panel (content/ui/gameplay_fuel_gauge.json), and the
// refuelling menu, the empty-tank panel, the cutscene's fade and caption and the hold-to-fill
// panel on their own canvas (content/ui/gameplay_fuel.json), wired to the FuelBarController,
// the emergency truck's cutscene and the scene's fuel pumps and hold-to-fill tasks.

#include "core/game_controller_script.h"
#include "driving/fuel_bar_controller.h"

namespace scenes {

FuelBarController& buildFuelPanels(GameControllerScript& controller);

} // namespace scenes
