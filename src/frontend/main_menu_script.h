#pragma once
// The main menu's controller: its screens as a state machine, the settings, the vehicle
// showroom with buying, and the entry points that store the player's choices before a scene
// load. The level screen's mode and level lists call back into it.

#include "platform/engine.h"

class ModeSelection;

class MainMenuScript : public engine::Behaviour {
public:
  enum class MainMenuState : int {
    PlayScreen = 0,
    SettingsScreen = 1,
    LevelSelectionScreen = 2,
    VehicleSelectionScreen = 3,
    LoadingScreen = 4,
  };

  static inline engine::Ref<MainMenuScript> instance;

  engine::Ref<ModeSelection> modeSelection;

  int selectedLevel = 0;
  int currentState = static_cast<int>(MainMenuState::PlayScreen);
  bool portraitModeSelected = false;

  // 0 goes on to vehicle selection with selectedLevel, 1 goes back to the play screen.
  void levelScreenOption(int option);
  // Plays the click sound once.
  void buttonClick();

protected:
  void awake() override;
  void onDestroy() override;
};
