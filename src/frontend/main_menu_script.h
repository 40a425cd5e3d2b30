#pragma once
// The main menu's controller: its screens as a state machine, the settings, the vehicle
// showroom with buying, and the entry points that store the player's choices before a scene
// load. The level screen's mode and level lists call back into it.

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

class LoadingCallButton;
class LoadingPanelShowHide;
class ModeSelection;
class VehicleDatabase;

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
  platform::AudioClipRef click;
  engine::Ref<platform::AudioSource> bgMusic;
  engine::Ref<VehicleDatabase> database;

  // Screens.
  engine::Ref<engine::GameObject> playScreenCanvas, settingsScreenCanvas, levelScreenCanvas, vehicleSelectionCanvas,
      loadingScrenCanvas, NoInternetCanvas, adsPersonalizationPanel;
  // Setting indicators: one of each pair is shown.
  engine::Ref<engine::GameObject> soundOn, soundOff, musicOn, musicOff, vibOn, vibOff, AdsPersOn, AdsPersOff;
  // Showroom widgets.
  engine::Ref<platform::Text> vehicleNameText, vehiclePricePlaceHolder, cashPlaceHolder;
  engine::Ref<engine::GameObject> buyButton, modifyButton, playGarageButton;
  engine::Ref<engine::GameObject> displayMessageText; // a box whose first child text shows a message
  // The loading screen's line, which follows the scene load's progress.
  engine::Ref<platform::Text> loadingText;
  // The loading screen as a loading panel (bar following the scene load, random picture) and
  // the call that shows it; without them the loading screen is shown as a plain panel.
  engine::Ref<LoadingPanelShowHide> loadingPanel;
  engine::Ref<LoadingCallButton> loadingCall;
  // The short note shown after the share text went to the clipboard.
  engine::Ref<engine::GameObject> shareConfirmation;

  std::string lessCashMessage = "Not enough cash for this vehicle";
  std::string selectVehicleMessage = "Buy this vehicle first, or pick one you own";
  std::string shareText = "Drive the city's buses, keep your passengers happy and earn your fleet!";
  std::string shareLink;
  std::string externalPageLink; // play screen options 5 and 6

  int selectedLevel = 0;
  int currentState = static_cast<int>(MainMenuState::PlayScreen);
  bool portraitModeSelected = false;

  // Screens and entry points.
  void playScreenOptions(int option);
  // 0 goes on to vehicle selection with selectedLevel, 1 goes back to the play screen.
  void levelScreenOption(int option);
  void carSelectionOptions(int option);
  void buyVehicle();
  void CustomiseVehicle();
  void selectLevel(int level) { selectedLevel = level; }
  void updateLevels();
  void setVehToZero();
  void SelectPortraitModeLevel(int level);
  void LoadPortraitMode();
  void LoadZigZagMode();
  void LoadUnlockParkingMode();

  // Settings.
  void switchSoundStatus();
  void switchMusicStatus();
  void switchVibrationStatus();
  void SetSound(bool on);
  void SetMusic(bool on);
  void SetVibration(int v);
  void SetAdsPersonalizationON() { SetAdsPersonalization(1); }
  void SetAdsPersonalizationOFF() { SetAdsPersonalization(0); }
  void SetAdsPersonalization(int v);
  void ShowAdsPersonalizationPanel();
  void setting_back();

  // Rewards, sharing and messages.
  void CallVideoAds();
  void share();
  void disappearMessage();
  void disableNoInternetPanel();

  // The shown price and the charge for a designer price.
  static int GetUpdatedVehiclePrice(int originalPrice);
  void updateCashOptions(int vehicle);
  void updateVehicleName(int vehicle);

  // Plays the click sound once.
  void buttonClick();
  // The loading panel has had its time: when no scene load is under way (the scene asked for
  // is not in this build), the player is taken back to the vehicle selection instead of
  // being left on the loading screen.
  void leaveLoadingScreenWithoutLoad();

  MainMenuState state() const { return static_cast<MainMenuState>(currentState); }
  // The scene a play or mini-game button asked for last (-1: none yet).
  int requestedScene() const { return requestedScene_; }
  // The scene load under way, if any.
  const engine::AsyncOperation* sceneLoad() const { return load_.get(); }

protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

private:
  void setState(MainMenuState s) { currentState = static_cast<int>(s); }
  static void show(const engine::Ref<engine::GameObject>& panel, bool on);
  void showMessage(const std::string& text);
  void showLoadingPanel();
  // Loads a scene in the background when the game has it; logs and stays otherwise.
  bool loadScene(int buildIndex);
  void applyBannerForState();
  int shownVehicle() const;
  int vehicleCount() const;

  engine::Ref<platform::AudioSource> ownAudio_;
  engine::RoutineHandle bannerCheck_;
  std::shared_ptr<engine::AsyncOperation> load_;
  int shownProgress_ = -1;
  std::string shownCash_;
  int requestedScene_ = -1;
  bool loading_ = false;
  bool backFromGarage_ = false;
};
