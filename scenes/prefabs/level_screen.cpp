#include "scenes/prefabs/level_screen.h"

#include "frontend/main_menu_script.h"

namespace scenes {

engine::GameObject& buildLevelScreen(engine::Transform& parent, MainMenuScript& menu) {
  (void)menu;
  auto& root = engine::GameObject::create("LevelScreen", &parent);
  root.setActive(false);
  return root;
}

} // namespace scenes
