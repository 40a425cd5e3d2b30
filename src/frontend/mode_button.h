#pragma once
// A single mode button that keeps its own unlock state: the same unlock rule as the mode bar,
// with the mode's number taken from its ModeType and the unlocking level from a shared value.

#include <memory>
#include <vector>

#include "core/game_enums.h"
#include "core/value_asset.h"
#include "platform/engine.h"
#include "platform/ui.h"

class LevelButton;

class ModeButton : public engine::Behaviour {
public:
  engine::Ref<platform::Button> modeButton;
  engine::Ref<engine::GameObject> modeLevelsObjects;
  engine::Ref<engine::GameObject> modeLockObject;
  int firstLevelOfMode = 0;
  std::shared_ptr<IntValue> levelUnlockValue;
  bool unlockAllAtOnce = false;
  ModeType modeType = ModeType::Career;
  engine::Ref<platform::Text> lockText;
  std::vector<engine::Ref<LevelButton>> levelButtons;
  // Re-checks each time the button is shown (with its screen), so it reads the stored progress.
  bool checkWhenShown = false;

  void CheckStatusOfModes();
  bool ModeUnlocked(int modeNo);
  void UnlockLevelsAsModeUnlocks();

protected:
  void onEnable() override {
    if (checkWhenShown) CheckStatusOfModes();
  }
};
