#include "modes/ds_multiplayer.h"

void DSMultiplayer::RestartGame() { engine::Log::info("DSMultiplayer.RestartGame"); }
void DSMultiplayer::GoToMenu() { engine::Log::info("DSMultiplayer.GoToMenu"); }
