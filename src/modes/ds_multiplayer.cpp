/*
 * Both room actions write a debug line and do nothing else.
 */
#include "modes/ds_multiplayer.h"

void DSMultiplayer::RestartGame() { engine::Log::debug("DSMultiplayer.RestartGame"); }
void DSMultiplayer::GoToMenu() { engine::Log::debug("DSMultiplayer.GoToMenu"); }
