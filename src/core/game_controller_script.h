#pragma once
// The level flow controller of a gameplay scene: one run of a level from the scene's creation
// to the next scene load. It spawns the player's vehicle, holds the state of the run, answers
// the HUD's buttons, stores the result of a clear, requests the ads of each moment, reports the
// level's analytics events and loads the next scene.

#include <string>
#include <vector>

#include "core/game_enums.h"
#include "core/game_event.h"
#include "core/level.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class LevelController;
class LevelManager;
class ParkingLevelManager;
class DSMultiplayer;
class StopPlayer;
class LightController;

class GameControllerScript : public engine::Behaviour {
public:
  enum class GameState { isGamePlay = 0, isPause = 1, isLevelClear = 2, isGameOver = 3, isLoading = 4 };

  static inline engine::Ref<GameControllerScript> instance;
  // True while the current level is one of the old-truck levels 20 to 35 (kept across scenes).
  static inline bool isOldTruckLevel = false;
  static constexpr int kOldTruckFirstLevel = 20;
  static constexpr int kOldTruckLastLevel = 35;

  // --- vehicle templates ---
  engine::TemplateRef schoolBusPrefab;
  engine::TemplateRef FireBigadeTruckPrefab;
  engine::TemplateRef boatPrefab;
  engine::TemplateRef TruckPrefab;
  // Indexed by the stored vehicle; the second list is for the two parking modes.
  std::vector<engine::TemplateRef> vehicleArrayRoot;
  std::vector<engine::TemplateRef> vehicleArrayParking;

  // --- scene references ---
  engine::Ref<LevelController> levelController;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<ParkingLevelManager> parkingLevelManager;
  engine::Ref<DSMultiplayer> dSMultiplayer;
  engine::Ref<StopPlayer> stopPlayer;
  engine::Ref<engine::GameObject> cameraObj; // carries the vehicle package's chase camera
  engine::Ref<engine::Camera> mainCamera;

  // --- HUD ---
  engine::Ref<engine::GameObject> hudPanel;
  engine::Ref<engine::GameObject> topBottomBar;
  engine::Ref<engine::GameObject> pauseDialogue;
  engine::Ref<engine::GameObject> levelClearDialogue;
  engine::Ref<engine::GameObject> gameOverDialogue;
  engine::Ref<engine::GameObject> loadingScreen;
  engine::Ref<engine::GameObject> NoInternetCanvas;
  engine::Ref<engine::GameObject> watchvideo;
  engine::Ref<engine::GameObject> doubleRewardButton;
  engine::Ref<engine::GameObject> reverseIndication;
  engine::Ref<engine::GameObject> minimap;
  engine::Ref<engine::GameObject> parkingBar;
  engine::Ref<platform::Image> parkingBarFill;
  engine::Ref<engine::GameObject> timerObj;
  engine::Ref<platform::Text> levelNumber;
  engine::Ref<platform::Text> levelClearScore;
  engine::Ref<platform::Text> timeScaleText;
  engine::Ref<platform::Text> PassengerSittngInBusText;
  engine::Ref<engine::GameObject> soundOn, soundOff, musicOn, musicOff, vibOn, vibOff;
  engine::Ref<engine::GameObject> leftIndImage, rightIndImage, doubleIndImage, fullLightImage;

  // --- audio ---
  engine::Ref<platform::AudioSource> bgMusic;
  platform::AudioClipRef winningSound;
  engine::Ref<platform::AudioSource> instructions;

  // --- event channels ---
  GameEventRef onLevelClearEvent;
  GameEventRef onLevelFailEvent;
  std::shared_ptr<GameEventVObject> onCarInstantiated;
  GameEventRef engineStartedEvent; // held, never raised

  // --- run-time ---
  GameState currentState = GameState::isLoading;
  engine::Ref<Level> level;
  engine::Ref<Checkpoint> checkPointParent;
  engine::Ref<engine::Transform> lastCheckpoint;
  bool loadEnvironment = true;
  engine::Ref<engine::GameObject> playerRef;
  engine::Ref<engine::VehiclePhysics> vehiclePhysics;
  engine::Ref<LightController> playerLights;
  bool levelClearOnceOnly = false;
  bool engineStartedOnce = false;

  // --- level ---
  void LevelStarted(Level& selectedLevel);
  void LevelEnded();
  void LevelClear();
  void LevelFailed();
  void SkipTheLevel() { LevelClear(); }

  // --- dialogues and scenes ---
  void pauseGame() { ChangeGameState(GameState::isPause); }
  void pauseElements(int action);
  void levelClearMenu(int action);
  void gameOverMenu(int action);
  void Restart();
  void NextLevel();
  void Menu();
  void GoToLevel(int levelIndex);
  void GoToLevel(int levelIndex, bool on);
  void ChangeGameState(GameState newState);

  // --- engine, lights, sounds ---
  void StartEngineNow();
  void toggleEngine();
  void leftInd();
  void rightInd();
  void doubleInd();
  void frontLights();
  void playSound(int soundToPlay);
  void PlayOneShotSound(const platform::AudioClipRef& clip);

  // --- settings ---
  void SetMusic(bool on);
  void SetSound(bool on);
  void SetVibration(int value);
  void switchMusicStatus();
  void switchSoundStatus();
  void switchVibrationStatus();

  // --- ads ---
  void CallSkipLevelAd();
  void DoubleReward();
  void GetDoubleReward();
  void BannerOff();
  static bool InternetStatus();
  static void ShowAds(AdLocation location);
  void ShowHideGameplayBannerMRS(bool on);

  // --- HUD helpers for destinations and triggers ---
  void TellPlayerToReverse();
  void ResetCar();
  void OpenParkingBar();
  void CloseParkingBar();
  void FillParkingBar(float amount);

  // --- the player vehicle ---
  void RegisterPlayerAsMainVehicle();
  void changeTruckSpeed();
  void changeTruckSpeedAfterTime(float t);
  void truckSize();
  void truckSize1();
  void setTruckSize(float t);
  void AssigningReferencesToPlayer(engine::GameObject& car);
  void instPlayer(int index);
  engine::VehiclePhysics* SpawnTruckFrom(int index, const std::vector<engine::TemplateRef>& list);

protected:
  void awake() override;
  void start() override;
  void update() override;

private:
  void InititateGameplay();
  void chooseAndSpawnVehicle();
  engine::VehiclePhysics* spawn(const engine::Template& t);
  void announceVehicle();
  void changeCamera(float distance, float height);
  void scaleVehicle(float s);
  void showParkingCanvas(bool on);
  void grantPaidReward();
  engine::VehicleChaseCamera* chaseCamera() const;
  void requestAd(AdType type, AdLocation location);

  // The placement of this controller's last interstitial or rewarded request. The banner
  // switches of every state change also move the facade's lastAdLocation, so a clear granted
  // by a skip-level video would otherwise be followed by an interstitial.
  AdLocation lastOwnRequest_ = AdLocation::MainMenu;
};
