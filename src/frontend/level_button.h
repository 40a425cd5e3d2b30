#pragma once
// One level of a mode's list: shows its number, whether it is completed (tick) and locked
// (lock, not clickable), and on a click stores the chosen level and mode before handing over
// to the menu's vehicle selection.

#include <string>

#include "core/game_enums.h"
#include "platform/engine.h"
#include "platform/ui.h"

class MainMenuScript;

class LevelButton : public engine::Behaviour {
public:
  engine::Ref<MainMenuScript> menuScript;
  engine::Ref<platform::Image> lockImage;
  engine::Ref<platform::Image> tickImage;
  engine::Ref<platform::Button> theButton;
  engine::Ref<platform::Text> LevelText;
  engine::Ref<platform::Text> LevelNumber;
  std::string LevelTextToDisplay;

  int buildIndexOfLevel = 0; // the level number of the flags, passed on as the selected level
  int myScrollVal = 0;       // position within its mode's list
  ModeType modeType = ModeType::Career;
  InfinteModeTracksType ModeTracksType = InfinteModeTracksType::Desert;
  bool alwaysUnlocked = false;

  void LevelClicked();
  void UpdateLocks();

protected:
  void onEnable() override;
};
