/*
 * Builds the panel once from its layout file and hands it the widgets, the level-clear event and
 * one entry per enabled mode. The component sits asleep until its channel is set, while the
 * buttons are wired last, to handlers that call back into it.
 */
#include "scenes/prefabs/unlocked_mode_panel.h"

#include <memory>

#include "content/mode_table.h"
#include "core/game_controller_script.h"
#include "frontend/unlocked_mode.h"
#include "scenes/prefabs/mode_table_names.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

UnlockedMode& buildUnlockedModePanel(GameControllerScript& gc) {
  const content::ModeTable table = loadGameModeTable();
  const UiLayout ui = UiLayout::build("ui/unlocked_mode.json");
  platform::Canvas& canvas = ui.canvas();
  // Only the canvas component is switched off, not its object, so the holder beneath it can still
  // wake and listen.
  canvas.setEnabled(false);

  // Its own object, woken only once the channel is set, so it registers with the channel.
  engine::GameObject& holder = engine::GameObject::create("UnlockedMode", &canvas.transform());
  holder.setActive(false);
  auto& panel = holder.addComponent<UnlockedMode>();
  panel.gameController = gc;
  panel.panelCanvas = canvas;
  panel.modeUnlockText = ui.get<platform::Text>("UnlockedModePanel/Card/Message");
  panel.modeImage = ui.get<platform::Image>("UnlockedModePanel/Card/ModeImage");
  panel.listener.Event_ = gc.onLevelClearEvent;
  holder.setActive(true);
  for (const content::ModeEntry* mode : table.enabledModes()) {
    UnlockedMode::UnlockingModeProps p;
    // The table's mode name must parse as a ModeType, since the result is dereferenced at once.
    p.modeType = *ParseEnum<ModeType>(mode->mode);
    p.modeSprite = mode->sprite;
    p.levelIndex = mode->firstLevel;
    // Clearing the level just before the unlocking one announces the mode.
    p.modeUnlockIntValues = std::make_shared<IntValue>(mode->mode + "UnlockLevel", mode->unlockLevel);
    panel.allModesUnlocking.push_back(std::move(p));
  }

  // The handlers hold this reference and test it, so a click after the panel is gone does nothing.
  engine::Ref<UnlockedMode> ref = panel;
  ui.get<platform::Button>("UnlockedModePanel/Card/TryNewMode").onClick.addListener([ref] {
    if (ref) ref->GoToLevel();
  });
  ui.get<platform::Button>("UnlockedModePanel/Card/Continue").onClick.addListener([ref] {
    if (ref) ref->Close();
  });
  return panel;
}

} // namespace scenes
