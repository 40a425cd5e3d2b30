#pragma once
// The main menu's level screen: one button per game mode and, for the chosen mode, the list
// of its level buttons, built from the mode table in content.

#include "platform/engine.h"

class MainMenuScript;

namespace scenes {

// Builds the level screen under `parent` (a menu canvas) wired to `menu`, hidden, and
// returns its root panel; the menu shows it as its level screen.
engine::GameObject& buildLevelScreen(engine::Transform& parent, MainMenuScript& menu);

} // namespace scenes
