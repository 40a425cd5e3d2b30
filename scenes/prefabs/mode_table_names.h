#pragma once
// The game's mode table read with the game's own mode and environment names, for the menu's
// level screen and the gameplay scene's unlock panel.

#include "content/mode_table.h"

namespace scenes {

content::ModeTable loadGameModeTable();

} // namespace scenes
