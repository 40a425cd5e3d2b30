/*
 * Runs one level from loading to result through a state machine whose states switch the dialogues,
 * camera, banners and time scale. awake() registers the controller and shows the loading screen,
 * LevelStarted() hands over the chosen level, and start() reads that level to load traffic, spawn
 * the vehicle and schedule the switch to play. From then on update() polls for finished reward
 * videos, while LevelClear() and LevelFailed() end the attempt. LevelStarted() has to run before
 * start(), or the level's traffic flag, mode and fuel are missed there.
 */
#include "core/game_controller_script.h"

#include <sstream>

#include "core/level_controller.h"
#include "core/level_manager.h"
#include "core/mts.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "core/text_format.h"
#include "driving/fuel_bar_controller.h"
#include "modes/parking_level_manager.h"
#include "platform/preference_store.h"
#include "route/mm_all_feedbacks_manager.h"
#include "services/custom_analytics.h"
#include "services/ppm_ad_caller.h"

namespace {

void show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

// Stream formatting drops trailing zeros: 0.02 gives "0.02" and 1.0 gives "1", where
// std::to_string would give "0.020000" and "1.000000".
std::string shortNumber(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

} // namespace

void GameControllerScript::awake() {
  instance = this;
  engine::VehicleSettings::global().controllerType = "mobile";
  // An assigned manager wins over the global instance; with neither, lastCheckpoint keeps its
  // earlier value.
  LevelManager* manager = levelManager ? levelManager.get() : LevelManager::instance.get();
  if (manager) lastCheckpoint = manager->instPoint;
  ChangeGameState(GameState::isLoading);
  const int selected = ProgressManager::GetSelectedLevel();
  CustomAnalytics::eventMessage("S_L_" + std::to_string(selected));
  // The stored index counts from 0, so index 0 is shown as "Level 1".
  if (levelNumber) levelNumber->setText(FormatText("Level {0}", {std::to_string(selected + 1)}));
}

void GameControllerScript::LevelStarted(Level& selectedLevel) {
  level = &selectedLevel;
  loadEnvironment = selectedLevel.toLoadTraffic;
  checkPointParent = selectedLevel.checkpointManager;
  const ModeType mode = selectedLevel.currentModeType;
  if (mode == ModeType::EasyParking || mode == ModeType::HardParking) {
    show(minimap, false);
    if (parkingLevelManager) {
      // The hit allowance is copied before the mode is initiated, so it is already in place when
      // that call runs.
      parkingLevelManager->totalHits = selectedLevel.hitsAllowed;
      parkingLevelManager->InititateMode();
    }
    if (auto* chase = chaseCamera()) {
      chase->useOcclusion = false;
      chase->useOrbitReset = false;
    }
  } else if (mode == ModeType::Career) {
    show(minimap, true);
  }
}

void GameControllerScript::start() {
  engine::Application::setTargetFrameRate(300);
  // Pausing sets the time scale to 0 and the loading state leaves it there, so a scene reached
  // from the pause dialogue must put it back to 1.
  engine::Time::setTimeScale(1.0f);
  levelClearOnceOnly = false;
  // Additive loading keeps the current scene, and this controller with it, while the traffic scene
  // joins.
  if (loadEnvironment) engine::SceneManager::loadScene(MTS::CITYTRAFFIC_INDEX, engine::LoadSceneMode::Additive);
  SetMusic(ProgressManager::GetMusic());
  SetSound(ProgressManager::GetSound());
  SetVibration(platform::PreferenceStore::instance().getInt(PrefKeys::kVibrations, 1));
  // The loading screen put up in awake() stays until this call switches to isGamePlay half a
  // second later.
  invoke("InititateGameplay", 0.5f, [this] { InititateGameplay(); });
  auto& store = platform::PreferenceStore::instance();
  store.setInt(PrefKeys::kPause, 0);
  store.setInt(PrefKeys::kGameOver, 0);
  store.setInt(PrefKeys::kLevelClear, 0);
  auto& settings = engine::VehicleSettings::global();
  settings.behaviourIndex = 0;
  settings.behaviourPreset = engine::VehicleBehaviourPreset::Simulator;
  chooseAndSpawnVehicle();
  // With no level handed over, the mode falls back to Career, which schedules no camera change and
  // skips both truck size calls.
  const ModeType mode = level ? level->currentModeType : ModeType::Career;
  if (mode == ModeType::EasyParking || mode == ModeType::HardParking) {
    invoke("changeCameraAfterTime", 2.0f, [this] { changeCamera(11, 6); });
    truckSize();
  } else if (mode == ModeType::StuntMode) {
    invoke("changeCameraAfterTime1", 2.0f, [this] { changeCamera(7, 5); });
    truckSize1();
  }
  if (level && level->setFuelAtStart)
    if (auto* fuel = FuelBarController::instance.get()) fuel->setFuelAtStart(level->setFuelAtStartValue);
}

void GameControllerScript::InititateGameplay() {
  ChangeGameState(GameState::isGamePlay);
  showParkingCanvas(true);
}

void GameControllerScript::update() {
  if (timeScaleText)
    timeScaleText->setText(shortNumber(engine::Time::timeScale()) + " , " +
                           shortNumber(engine::Time::fixedDeltaTime()));
  // Either signal is enough, and both set in the same frame still give one grant, because
  // grantPaidReward() clears the two together.
  if (PPMAdCaller::GetAdCompleteCall(AdType::Reward) ||
      platform::PreferenceStore::instance().getInt(PrefKeys::kRewardWacthed) == 1)
    grantPaidReward();
}

void GameControllerScript::grantPaidReward() {
  // Both flags are cleared first, so a reward is granted once even if granting loads a scene.
  platform::PreferenceStore::instance().setInt(PrefKeys::kRewardWacthed, 0);
  PPMAdCaller::SetAdCompleteCall(AdType::Reward, false);
  switch (PPMAdCaller::lastAdLocation) {
  case AdLocation::LevelSkipReward: LevelClear(); break;
  case AdLocation::LevelClearReward: GetDoubleReward(); break;
  default: break; // a reward for another placement (or an interstitial) grants nothing here
  }
}

void GameControllerScript::LevelEnded() {
  if (level) level->Completed();
}

void GameControllerScript::LevelClear() {
  // A finished skip-level video also lands here, so this guard keeps a second call from repeating
  // the unlock, the analytics event and the clear responses. start() resets it.
  if (levelClearOnceOnly) return;
  levelClearOnceOnly = true;
  ChangeGameState(GameState::isLevelClear);
  const int selected = ProgressManager::GetSelectedLevel();
  // With index 4 selected, the unlock call gets 5 and the completion call gets 4.
  ProgressManager::SetLevelUnlock(selected + 1);
  ProgressManager::SetLevelComplete(selected);
  // "Cash" is left alone here: the results screen adds the level's award to it. Copying the
  // running "Score" into "Cash" would throw away gifts, ad rewards and purchases since the
  // previous clear.
  CustomAnalytics::eventMessage("C_L_" + std::to_string(selected));
  if (vehiclePhysics) vehiclePhysics->killEngine();
  if (auto* feedbacks = MMAllFeedBacksManager::instance.get()) feedbacks->LevelCompleteFeedback.play();
  if (level) level->Completed();
  if (onLevelClearEvent) onLevelClearEvent->Raise();
}

void GameControllerScript::LevelFailed() {
  // Failure counts only during play. The state changes below, so a repeated call, or one after a
  // clear, requests no further ad and raises no second event.
  if (currentState != GameState::isGamePlay) return;
  requestAd(AdType::Interstitial, AdLocation::LevelFail);
  CustomAnalytics::eventMessage("F_L_" + std::to_string(ProgressManager::GetSelectedLevel()));
  ChangeGameState(GameState::isGameOver);
  if (onLevelFailEvent) onLevelFailEvent->Raise();
}

void GameControllerScript::ChangeGameState(GameState newState) {
  // Stored before the switch, so code called from the cases below already sees the new state.
  currentState = newState;
  const auto cameraOn = [this](bool on) {
    if (mainCamera) mainCamera->setEnabled(on);
  };
  switch (newState) {
  case GameState::isGamePlay:
    ShowHideGameplayBannerMRS(true);
    engine::Time::setTimeScale(1.0f);
    showParkingCanvas(true);
    // Undoes what isLoading and isPause put up; the clear and game over dialogues are not hidden
    // here, as their menus leave by loading a scene.
    show(loadingScreen, false);
    show(pauseDialogue, false);
    cameraOn(true);
    break;
  case GameState::isPause:
    ShowHideGameplayBannerMRS(false);
    cameraOn(false);
    showParkingCanvas(false);
    show(pauseDialogue, true);
    // Among these states only isGamePlay sets the scale back to 1.
    engine::Time::setTimeScale(0.0f);
    break;
  case GameState::isLevelClear:
    ShowHideGameplayBannerMRS(false);
    cameraOn(false);
    showParkingCanvas(false);
    // Both the source and the winning clip are needed; otherwise the current music plays on.
    // Looping is turned off so the clip plays once.
    if (bgMusic && winningSound) {
      bgMusic->stop();
      bgMusic->clip = winningSound;
      bgMusic->loop = false;
      bgMusic->play();
    }
    show(levelClearDialogue, true);
    break;
  case GameState::isGameOver:
    ShowHideGameplayBannerMRS(false);
    cameraOn(false);
    showParkingCanvas(false);
    show(gameOverDialogue, true);
    break;
  case GameState::isLoading:
    showParkingCanvas(false);
    show(loadingScreen, true);
    break;
  }
}

void GameControllerScript::showParkingCanvas(bool on) {
  if (parkingLevelManager) parkingLevelManager->ShowHideParkingCanvas(on);
}

engine::VehicleChaseCamera* GameControllerScript::chaseCamera() const {
  if (!cameraObj) return nullptr;
  return cameraObj->getComponentInChildren<engine::VehicleChaseCamera>(true);
}
