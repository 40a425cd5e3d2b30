#pragma once
// The main menu (build index 1): the showroom of buses turning on their stands behind the
// menu's screens, the screens from content/ui/menu_*.json, the menu controller wired to them,
// the level screen, and the background music.

namespace scenes {

void buildMenuScene();

} // namespace scenes
