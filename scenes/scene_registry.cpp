/*
 * Ties scene indices to names and builder functions in the scene manager, so a scene can be loaded
 * only after this has run.
 */
#include "scenes/scene_registry.h"

#include "core/mts.h"
#include "platform/engine.h"
#include "scenes/boot_scene.h"
#include "scenes/city_traffic_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/showroom_scene.h"

namespace scenes {

void registerAllScenes() {
  engine::SceneManager::registerScene(MTS::STARTINGSCENE_INDEX, "Boot", buildBootScene);
  engine::SceneManager::registerScene(MTS::MAINMENU_INDEX, "MainMenu", buildMenuScene);
  engine::SceneManager::registerScene(MTS::CITYTRAFFIC_INDEX, "City", buildCityTrafficScene);
  // The builder takes a flag, so a lambda fixes it: false here, true for GameplayLight, giving two
  // scenes from one builder.
  engine::SceneManager::registerScene(MTS::GAMESCENE_INDEX, "Gameplay", [] { buildGameplayScene(false); });
  engine::SceneManager::registerScene(MTS::CUSTOMIZATION_INDEX, "Garage", buildGarageScene);
  engine::SceneManager::registerScene(MTS::OPTIMIZEDGAMESCENE_INDEX, "GameplayLight", [] { buildGameplayScene(true); });
  // This index comes from its own constant, so it must differ from the MTS ones.
  engine::SceneManager::registerScene(kShowroomScene, "Showroom", buildShowroomScene);
}

} // namespace scenes
