#pragma once
// The gameplay scene's panel announcing a mode the cleared level has unlocked, with the choice
// of keeping to the current mode or trying the new one.

class GameControllerScript;
class UnlockedMode;

namespace scenes {

// Builds the panel on its own (disabled) canvas, listening to the level's clear channel, with
// one announcement per switched-on mode of the mode table.
UnlockedMode& buildUnlockedModePanel(GameControllerScript& gc);

} // namespace scenes
