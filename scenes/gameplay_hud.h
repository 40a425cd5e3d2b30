#pragma once
// The gameplay HUD and its dialogues, laid out for a 16:9 landscape screen: points, level
// number, timer, minimap, pause, engine, lights and setting switches, the on-screen driving
// controls, and the pause, clear, failure, loading and no-internet panels.

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "core/time_controller.h"
#include "platform/ui.h"

namespace scenes {

// Builds the HUD and wires its buttons and pictures into the level flow controller.
void buildGameplayHud(GameControllerScript& controller);

} // namespace scenes
