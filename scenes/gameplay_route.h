#pragma once
// The route pieces of the gameplay scene: the guidance arrow, the minimap placement and the
// route line, the distance counter and its label, the speed-limit holder, the player stopper,
// the two career destinations and the results panel of the clear dialogue.

#include "platform/engine.h"
#include "scenes/gameplay_levels.h"

class GameControllerScript;
class LevelController;
class LevelManager;

namespace scenes {

void buildGameplayRoute(GameControllerScript& gc, LevelController& levelController, LevelManager& manager,
                        const Destinations& dest);

} // namespace scenes
