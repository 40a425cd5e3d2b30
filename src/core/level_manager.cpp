#include "core/level_manager.h"

#include "core/game_controller_script.h"
#include "driving/water_collision.h"

void LevelManager::awake() { instance = this; }

void LevelManager::start() {
  // The scene's controller when none was set on the manager.
  const engine::Ref<GameControllerScript> controller = gameController ? gameController : GameControllerScript::instance;
  for (const auto& water : waterCollisions)
    if (water) water->gameManagerScript = controller;
}
