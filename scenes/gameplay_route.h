#pragma once
// The route pieces of the gameplay scene: the guidance arrow, the minimap placement and the
// route line, the distance counter and its label, the speed-limit holder, the player stopper,
// the feedback registry, the arrivals at the destinations and the results panel of the clear
// dialogue.

#include "platform/engine.h"
#include "scenes/prefabs/destinations.h"

class GameControllerScript;
class LevelController;
class LevelManager;

namespace scenes {

void buildGameplayRoute(GameControllerScript& gc, LevelController& levelController, LevelManager& manager,
                        const Destinations& dest);

} // namespace scenes
