#pragma once
// The mode bar of the level screen: which mode buttons are unlocked (a mode unlocks when its
// designated level has been unlocked, and then unlocks its first level or all its levels), the
// lock texts, and which mode's level list is shown. It refreshes on its first frame and each
// time its channel is raised.

#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/game_event.h"
#include "platform/engine.h"
#include "platform/ui.h"

class MainMenuScript;
class LevelButton;

class ModeSelection : public GameEventListenerMB {
public:
  // One mode button; its unlock flag is numbered by its mode type.
  struct ModeOpt {
    engine::Ref<platform::Button> ModeButton;
    engine::Ref<engine::GameObject> modeLevelsObjects;
    engine::Ref<engine::GameObject> modeLockObject;
    engine::Ref<engine::GameObject> ShineEffect; // optional highlight of an unlocked mode
    int firstLevelOfMode = 0;
    int levelUnlockValue = 0;
    bool unlockAllAtOnce = false;
    ModeType modeType = ModeType::Career;
    engine::Ref<platform::Text> lockText;
  };

  engine::Ref<MainMenuScript> menuScript;
  std::vector<ModeOpt> ModesButtons;
  std::vector<engine::Ref<LevelButton>> levelButtons; // every level button, of all modes
  engine::Ref<engine::GameObject> CampaignModePanel;

  engine::Ref<engine::GameObject> selectedMode; // the last unlocked mode button found

  void ModeButtonClick(int ModeIndex);
  void BackButtonFunction();
  void PlayButtonFunction();
  void CheckStatusOfModes();
  void UpdateTextOfButtons();
  bool ModeUnlocked(int modeNo);
  void UnlockLevelsAsModeUnlocks(int modeNo);

  void OnEventRaised() override;

protected:
  void start() override;

private:
  void openSpecificLevels(int ModeIndex);
};
