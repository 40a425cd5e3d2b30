#pragma once
// The gameplay HUD and its dialogues, laid out in content/ui (gameplay_hud.json for the HUD):
// points, level number, timer, minimap, pause, engine, lights and setting switches, the driving
// controls, the passengers' gauges, chat log and message panel, the on-screen driving controls,
// and the pause, clear, failure, loading and no-internet panels (scenes/prefabs/dialogues.h).

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "core/time_controller.h"
#include "platform/ui.h"

namespace scenes {

// Builds the HUD and its dialogues, wires their buttons and pictures into the level flow
// controller, and binds each button and its shortcut from one action table.
void buildGameplayHud(GameControllerScript& controller);

} // namespace scenes
