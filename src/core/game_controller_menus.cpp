// The level flow's dialogue actions, scene changes and ad requests.

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/mts.h"
#include "core/progress_manager.h"
#include "modes/ds_multiplayer.h"
#include "services/ppm_ad_caller.h"

namespace {

void show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

} // namespace

void GameControllerScript::pauseElements(int action) {
  const bool ads = !level || level->toShowAds;
  switch (action) {
  case 2: ChangeGameState(GameState::isGamePlay); break;
  case 1:
    ChangeGameState(GameState::isLoading);
    if (dSMultiplayer) dSMultiplayer->RestartGame();
    if (ads) requestAd(AdType::Interstitial, AdLocation::LevelPause);
    Restart();
    break;
  case 0:
    ChangeGameState(GameState::isLoading);
    if (dSMultiplayer) dSMultiplayer->GoToMenu();
    Menu();
    if (ads) requestAd(AdType::Interstitial, AdLocation::LevelPause);
    break;
  default: break;
  }
}

void GameControllerScript::levelClearMenu(int action) {
  const bool ads = !level || level->toShowAds;
  // No interstitial right after a skip-level or double-reward video.
  const auto rewarded = [](AdLocation l) {
    return l == AdLocation::LevelClearReward || l == AdLocation::LevelSkipReward;
  };
  if (ads && !rewarded(PPMAdCaller::lastAdLocation) && !rewarded(lastOwnRequest_))
    requestAd(AdType::Interstitial, AdLocation::LevelClear);
  ChangeGameState(GameState::isLoading);
  switch (action) {
  case 2: {
    // The last three records of the list have no next level, nor has the last level of a mode
    // (the career's last level does not lead into the parking levels after it).
    const int records = levelController ? static_cast<int>(levelController->allLevels.size()) : 0;
    const int selected = ProgressManager::GetSelectedLevel();
    const bool sameModeNext =
        level && selected >= 0 && selected + 1 < records &&
        levelController->allLevels[static_cast<std::size_t>(selected + 1)] &&
        levelController->allLevels[static_cast<std::size_t>(selected + 1)]->currentModeType == level->currentModeType;
    if (selected + 2 < records - 1 && sameModeNext)
      NextLevel();
    else
      Menu();
    break;
  }
  case 1: Restart(); break;
  case 0: Menu(); break;
  default: break;
  }
}

void GameControllerScript::gameOverMenu(int action) {
  if (!level || level->toShowAds) requestAd(AdType::Interstitial, AdLocation::LevelFail);
  ChangeGameState(GameState::isLoading);
  if (action == 1)
    Restart();
  else if (action == 0)
    Menu();
}

// Every way back to the main menu shows the loading screen while the menu loads behind it.
void GameControllerScript::Menu() {
  show(loadingScreen, true);
  engine::SceneManager::loadSceneAsync(MTS::MAINMENU_INDEX);
}

void GameControllerScript::Restart() {
  ProgressManager::SetSelectedLevel(ProgressManager::GetSelectedLevel());
  engine::SceneManager::loadSceneAsync(MTS::gameplaySceneForDevice());
}

void GameControllerScript::NextLevel() {
  ProgressManager::SetSelectedLevel(ProgressManager::GetSelectedLevel() + 1);
  engine::SceneManager::loadSceneAsync(MTS::gameplaySceneForDevice());
  // Nothing sets the selected mode, so this advances the Career list position whatever mode
  // was played, as the game always has.
  const ModeType mode = ProgressManager::selectedMode;
  ProgressManager::setSelectedLevelOfMode(mode, ProgressManager::getSelectedLevelOfMode(mode) + 1);
}

void GameControllerScript::GoToLevel(int levelIndex) {
  show(loadingScreen, true);
  ProgressManager::SetSelectedLevel(levelIndex);
  if (levelIndex != 0)
    engine::SceneManager::loadSceneAsync(MTS::GAMESCENE_INDEX);
  else
    Menu();
}

void GameControllerScript::GoToLevel(int /*levelIndex*/, bool /*on*/) {
  show(loadingScreen, true);
  engine::SceneManager::loadSceneAsync(MTS::INFINITEDRIVE_INDEX);
}

bool GameControllerScript::InternetStatus() { return engine::Device::networkReachable(); }

void GameControllerScript::ShowAds(AdLocation location) {
  PPMAdCaller::SetAdCall(AdType::Interstitial, location, true);
}

void GameControllerScript::ShowHideGameplayBannerMRS(bool on) {
  PPMAdCaller::ShowHideBanner(!on);
  PPMAdCaller::ShowHideMREC(!on);
  PPMAdCaller::ShowHideSmartBanner(false);
}

void GameControllerScript::CallSkipLevelAd() {
  if (!InternetStatus()) {
    show(NoInternetCanvas, true);
    return;
  }
  requestAd(AdType::Reward, AdLocation::LevelSkipReward);
  engine::Time::setTimeScale(1.0f);
}

void GameControllerScript::DoubleReward() {
  if (!InternetStatus()) {
    show(NoInternetCanvas, true);
    return;
  }
  requestAd(AdType::Reward, AdLocation::LevelClearReward);
  engine::Log::debug("Cash is added");
}

void GameControllerScript::GetDoubleReward() {
  ProgressManager::IncreaseCash(2000);
  show(doubleRewardButton, false);
  if (levelClearScore) levelClearScore->setText(std::to_string(ProgressManager::GetCash()));
}

void GameControllerScript::BannerOff() { show(watchvideo, false); }

void GameControllerScript::requestAd(AdType type, AdLocation location) {
  PPMAdCaller::SetAdCall(type, location, true);
  lastOwnRequest_ = location;
}
