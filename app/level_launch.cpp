#include "app/level_launch.h"

#include "app/autopilot/autopilot.h"
#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/route_path.h"
#include "core/game_controller_script.h"
#include "core/progress_manager.h"
#include "scenes/gameplay_scene.h"

namespace app {

void selectLevel(int level) {
  ProgressManager::SetSelectedLevel(level);
  ProgressManager::SetFreeRoam(false);
  ProgressManager::SetMultiplayer(false);
  // A level played from the command line counts as unlocked.
  ProgressManager::SetLevelUnlock(level);
}

int gameplaySceneForDevice() {
  return engine::Device::systemMemoryMB() >= 2900 ? scenes::kGameplayScene : scenes::kLightGameplayScene;
}

bool attachAutopilot() {
  try {
    const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
    const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
    const int index = ProgressManager::GetSelectedLevel();
    if (index < 0 || index >= static_cast<int>(list.levels.size())) {
      engine::Log::error("Autopilot: there is no level " + std::to_string(index));
      return false;
    }
    auto& pilot = engine::GameObject::create("Autopilot").addComponent<autopilot::Autopilot>();
    for (const auto& p : content::routeLane(net, list.levels[static_cast<size_t>(index)].route))
      pilot.route.push_back(
          {engine::Vec3(p.position[0], p.position[1], p.position[2]), static_cast<float>(p.speedLimit)});
    // The autopilot presses the same engine control as the HUD's engine button.
    pilot.startEngine = [] {
      if (GameControllerScript* gc = GameControllerScript::instance.get()) gc->StartEngineNow();
    };
    engine::Log::info("Autopilot drives level " + std::to_string(index));
    return true;
  } catch (const content::ContentError& e) {
    engine::Log::error(std::string("Autopilot: ") + e.what());
    return false;
  }
}

} // namespace app
