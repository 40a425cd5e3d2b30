#pragma once
// The gameplay scene's dialogues, laid out in content/ui: the pause, level-clear and game-over
// dialogues on the "Dialogues" canvas (gameplay_dialogues.json) and the loading screen and
// no-internet notice on the "Overlays" canvas above it (gameplay_overlays.json). Each dialogue's
// buttons and their keys come from one action table.

#include "core/game_controller_script.h"

namespace scenes {

// Builds the pause, clear and failure dialogues and wires them into the level flow controller.
void buildGameplayDialogues(GameControllerScript& controller);
// Builds the loading screen and the no-internet notice.
void buildGameplayOverlays(GameControllerScript& controller);

} // namespace scenes
