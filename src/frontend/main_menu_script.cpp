/*
 * Runs the main menu: panels follow MainMenuState, moved between by button options and the cancel
 * key, and the path ends in an asynchronous scene load. awake() restores settings and handles a
 * return from the garage before start() picks the opening state and starts the banner loop. A
 * level choice sets selectedLevel, levelScreenOption(0) saves it, and carSelectionOptions(1) saves
 * the bus and loads the matching scene. The shown bus is database->counter. update() polls cash,
 * load progress, rewards and the cancel key each frame.
 */
#include "frontend/main_menu_script.h"

#include <cmath>

#include "core/mts.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "core/vehicle_database.h"
#include "frontend/loading_call_button.h"
#include "frontend/loading_panel_show_hide.h"
#include "platform/clipboard.h"
#include "platform/preference_store.h"
#include "services/ads_caller_manager.h"
#include "services/custom_analytics.h"
#include "services/ppm_ad_caller.h"

namespace {

platform::PreferenceStore& store() { return platform::PreferenceStore::instance(); }

constexpr int kFirstRunCash = 5000;
constexpr int kRewardCash = 2000;
constexpr int kPortraitLevelsAlwaysOpen = 19;
constexpr int kShowroomMemoryMB = 2900; // below it the lighter gameplay scene and no showroom
constexpr float kLessCashMessageSeconds = 10;
constexpr float kNoInternetSeconds = 2;
constexpr float kShareNoteSeconds = 2;
constexpr float kBannerCheckSeconds = 2;

bool lowMemory() { return engine::Device::systemMemoryMB() < kShowroomMemoryMB; }

// Suspends between checks, so the endless loop costs one call about every 2 s. The first check
// comes after a full wait, which is why start() sets the banners itself. apply is taken by value
// so the routine owns its copy.
engine::Routine bannerCheckLoop(std::function<void()> apply) {
  for (;;) {
    co_await engine::waitSeconds(kBannerCheckSeconds);
    apply();
  }
}

} // namespace

void MainMenuScript::show(const engine::Ref<engine::GameObject>& panel, bool on) {
  if (panel) panel->setActive(on);
}

void MainMenuScript::awake() {
  instance = this;
  ownAudio_ = getComponent<platform::AudioSource>();
  if (engine::GameObject* init = engine::GameObject::find("Initializer")) engine::destroy(init);

  auto& s = store();
  if (!s.hasKey(PrefKeys::kSound)) s.setInt(PrefKeys::kSound, 1);
  if (!s.hasKey(PrefKeys::kMusic)) s.setInt(PrefKeys::kMusic, 1);
  if (!s.hasKey(PrefKeys::kCurrentPortraitLevel)) s.setInt(PrefKeys::kCurrentPortraitLevel, 0);
  if (!s.hasKey(PrefKeys::kPortraitLevelsUnlocked)) s.setInt(PrefKeys::kPortraitLevelsUnlocked, 0);
  // Portrait levels 0 to 19 are always selectable.
  s.setInt(PrefKeys::kPortraitLevelsUnlocked, kPortraitLevelsAlwaysOpen);

  // These setters write the value back and also refresh the icons, so the saved state and the
  // screen agree from the start.
  SetVibration(s.getInt(PrefKeys::kVibrations, 1));
  SetSound(ProgressManager::GetSound());
  SetMusic(ProgressManager::GetMusic());
  // Only the indicators: "personalizedAds" stays absent until the player has answered.
  const bool personalised = s.getInt(PrefKeys::kPersonalizedAds, 1) == 1;
  show(AdsPersOn, personalised);
  show(AdsPersOff, !personalised);

  if (ProgressManager::isDoingCustomization) {
    // Back from the garage: vehicle selection again, for the same level.
    backFromGarage_ = true;
    // Restored first, because levelScreenOption(0) saves selectedLevel again and would otherwise
    // overwrite the player's level with this new object's value.
    selectedLevel = ProgressManager::GetSelectedLevel();
    ProgressManager::isDoingCustomization = false;
    show(playScreenCanvas, false);
    levelScreenOption(0);
  }
}

void MainMenuScript::start() {
  invoke("AnalyticsEventMenu", 0.5f, [] { CustomAnalytics::eventMessage("Menu_S"); });

  if (!store().hasKey(PrefKeys::kFirstTime)) {
    store().setInt(PrefKeys::kFirstTime, 1);
    ProgressManager::IncreaseCash(kFirstRunCash);
    ProgressManager::SetUnlockedVehicle(0);
  }
  // A return from the garage has already opened vehicle selection; keep that state so the
  // back key and the banners follow the screen on show.
  if (!backFromGarage_) setState(MainMenuState::PlayScreen);

  if (engine::Screen::isPortrait()) PPMAdCaller::RegenerateBannerAd();
  engine::Screen::setOrientation(engine::ScreenOrientation::LandscapeLeft);
  PPMAdCaller::ShowHideMREC(false);
  PPMAdCaller::ShowHideSmartBanner(false);
  PPMAdCaller::ShowHideBanner(true);
  bannerCheck_ = startRoutine(bannerCheckLoop([this] { applyBannerForState(); }));
  engine::Time::setTimeScale(1);
  // The showroom behind the menu shows the bus last chosen.
  if (shownVehicle() >= 0 && shownVehicle() < vehicleCount()) {
    database->GoToVehicle(shownVehicle());
    updateVehicleName(shownVehicle());
    updateCashOptions(shownVehicle());
  }
}

// Sets all three banners from the current state alone, so repeating it gives the same result, and
// the loop picks up a state change within about 2 s.
void MainMenuScript::applyBannerForState() {
  const bool loadingScreen = state() == MainMenuState::LoadingScreen;
  PPMAdCaller::ShowHideMREC(loadingScreen);
  PPMAdCaller::ShowHideSmartBanner(loadingScreen);
  PPMAdCaller::ShowHideBanner(!loadingScreen);
}

void MainMenuScript::update() {
  if (cashPlaceHolder) {
    std::string cash = std::to_string(ProgressManager::GetCash());
    if (cash != shownCash_) {
      shownCash_ = cash;
      cashPlaceHolder->setText(std::move(cash));
    }
  }

  if (load_ && loadingText) {
    // The fraction is cut off, so 0.499 shows 49%, and the text is rewritten only for a new whole
    // percent.
    const int percent = static_cast<int>(load_->progress() * 100.0f);
    if (percent != shownProgress_) {
      shownProgress_ = percent;
      loadingText->setText("Loading... " + std::to_string(percent) + "%");
    }
  }

  // Either the ad service or the saved flag can report a finished reward ad. Both are cleared
  // after one payment: if both are up the player gets 2000 once, and without the clearing the next
  // frame would pay again.
  if (PPMAdCaller::GetAdCompleteCall(AdType::Reward) || store().getInt(PrefKeys::kRewardWacthed) == 1) {
    ProgressManager::IncreaseCash(kRewardCash);
    if (ownAudio_) ownAudio_->volume = 1;
    store().setInt(PrefKeys::kRewardWacthed, 0);
    PPMAdCaller::SetAdCompleteCall(AdType::Reward, false);
  }

  if (engine::Input::getButtonDown(engine::actions::kCancel)) {
    // Cancel goes back one step from the current state: vehicles to levels, levels or settings to
    // play. It does nothing on the play and loading screens, so a running load cannot be left this
    // way.
    switch (state()) {
    case MainMenuState::SettingsScreen:
      show(settingsScreenCanvas, false);
      show(playScreenCanvas, true);
      setState(MainMenuState::PlayScreen);
      break;
    case MainMenuState::LevelSelectionScreen:
      show(levelScreenCanvas, false);
      show(playScreenCanvas, true);
      setState(MainMenuState::PlayScreen);
      break;
    case MainMenuState::VehicleSelectionScreen:
      show(vehicleSelectionCanvas, false);
      show(levelScreenCanvas, true);
      setState(MainMenuState::LevelSelectionScreen);
      break;
    case MainMenuState::PlayScreen:
    case MainMenuState::LoadingScreen: break;
    }
  }
}

void MainMenuScript::onDestroy() {
  // A newer menu may have registered itself already; its entry must survive this one's end.
  if (instance.get() == this) instance = {};
}

void MainMenuScript::buttonClick() {
  if (ownAudio_ && click) ownAudio_->playOneShot(click);
}

// Zero without a database, so the range checks in updateCashOptions(), updateVehicleName() and
// buyVehicle() also reject that case before they use the pointer.
int MainMenuScript::vehicleCount() const { return database ? static_cast<int>(database->allVehicles.size()) : 0; }
int MainMenuScript::shownVehicle() const { return database ? database->counter : 0; }

void MainMenuScript::playScreenOptions(int option) {
  buttonClick();
  switch (option) {
  case 0:
  case 1:
  case 3: break;
  case 2:
    setState(MainMenuState::SettingsScreen);
    show(playScreenCanvas, false);
    show(settingsScreenCanvas, true);
    break;
  case 4:
    setState(MainMenuState::LevelSelectionScreen);
    updateLevels();
    show(playScreenCanvas, false);
    show(levelScreenCanvas, true);
    if (database) database->GoToVehicle(database->counter);
    break;
  case 5:
  case 6:
    if (!externalPageLink.empty()) engine::Application::openURL(externalPageLink);
    break;
  default: engine::Log::info("Invalid argument in Play Screen Dialogue"); break;
  }
}

// Option 0 goes on to vehicle selection and 1 goes back. awake() and LevelButton::LevelClicked()
// also use option 0, and both set selectedLevel first because it is saved here.
void MainMenuScript::levelScreenOption(int option) {
  buttonClick();
  switch (option) {
  case 1:
    setState(MainMenuState::PlayScreen);
    show(levelScreenCanvas, false);
    show(playScreenCanvas, true);
    break;
  case 0:
    store().setInt(PrefKeys::kLoadLevel, selectedLevel);
    ProgressManager::SetSelectedLevel(selectedLevel);
    setState(MainMenuState::VehicleSelectionScreen);
    show(levelScreenCanvas, false);
    show(vehicleSelectionCanvas, true);
    // The name and price of the bus the showroom is turned to (the one last chosen).
    updateVehicleName(shownVehicle());
    updateCashOptions(shownVehicle());
    // With low memory there is no vehicle choice: the bus already selected is played at once. If
    // it is locked, carSelectionOptions(1) shows its message and the selection screen stays.
    if (lowMemory()) carSelectionOptions(1);
    break;
  default: engine::Log::info("Invalid entry in level screen options"); break;
  }
}

void MainMenuScript::carSelectionOptions(int option) {
  buttonClick();
  switch (option) {
  case 0:
    setState(MainMenuState::LevelSelectionScreen);
    show(vehicleSelectionCanvas, false);
    show(levelScreenCanvas, true);
    break;
  case 2:
    if (!database) return;
    disappearMessage(); // a message about the last bus does not stay over the next one
    database->PreviousVehicle();
    updateCashOptions(database->counter);
    updateVehicleName(database->counter);
    break;
  case 3:
    if (!database) return;
    disappearMessage();
    database->NextVehicle();
    updateVehicleName(database->counter);
    updateCashOptions(database->counter);
    break;
  case 1: {
    const int vehicle = shownVehicle();
    // A locked bus stops here, before the state, banner or saved selection is touched, so the
    // player can keep browsing.
    if (!ProgressManager::GetUnlockedVehicle(vehicle)) {
      showMessage(selectVehicleMessage);
      return;
    }
    // The state changes before the load so that the cancel key is ignored and the banner loop
    // switches to the loading banners.
    setState(MainMenuState::LoadingScreen);
    show(vehicleSelectionCanvas, false);
    PPMAdCaller::SetAdCall(AdType::Banner, AdLocation::Banner, false);
    showLoadingPanel();
    ProgressManager::SetSelectedVehicle(vehicle);
    if (database) database->GoToVehicle(vehicle);
    PPMAdCaller::SetAdCall(AdType::Interstitial, AdLocation::MainMenu, true);
    // Portrait is tested first, then infinite drive, then the normal game. A portrait choice
    // therefore wins even if the infinite drive flag is still set.
    if (portraitModeSelected) {
      loadScene(MTS::PORTRAITPARKING_INDEX);
      showLoadingPanel();
    } else if (ProgressManager::GetInfiniteDrive()) {
      loadScene(MTS::INFINITEDRIVE_INDEX);
      CustomAnalytics::eventMessage("Menu_C_" + std::to_string(store().getInt(PrefKeys::kInfiniteDrive)));
    } else {
      loadScene(lowMemory() ? MTS::OPTIMIZEDGAMESCENE_INDEX : MTS::GAMESCENE_INDEX);
      CustomAnalytics::eventMessage("Menu_C_" + std::to_string(ProgressManager::GetSelectedLevel()));
    }
    break;
  }
  default: engine::Log::info("Invalid argument in Play Screen Dialogue"); break;
  }
}

// The saved multiple scales the price only when above 0; absent or 0 leaves it unchanged. The
// result rounds down: a multiple of 0.5 on 1001 gives 500.
int MainMenuScript::GetUpdatedVehiclePrice(int originalPrice) {
  if (store().getFloat(PrefKeys::kPriceMultiple, 0) > 0)
    return static_cast<int>(
        std::floor(static_cast<double>(store().getFloat(PrefKeys::kPriceMultiple, 1)) * originalPrice));
  return originalPrice;
}

void MainMenuScript::updateCashOptions(int vehicle) {
  if (vehicle < 0 || vehicle >= vehicleCount()) return;
  const int price = GetUpdatedVehiclePrice(database->allVehicles[static_cast<std::size_t>(vehicle)].PriceOfVeh);
  if (vehiclePricePlaceHolder) vehiclePricePlaceHolder->setText(std::to_string(price));
  shownCash_ = std::to_string(ProgressManager::GetCash());
  if (cashPlaceHolder) cashPlaceHolder->setText(shownCash_);
  const bool owned = ProgressManager::GetUnlockedVehicle(vehicle);
  show(buyButton, !owned);
  show(modifyButton, owned);
  show(playGarageButton, owned);
}

void MainMenuScript::updateVehicleName(int vehicle) {
  if (vehicle < 0 || vehicle >= vehicleCount() || !vehicleNameText) return;
  vehicleNameText->setText(database->allVehicles[static_cast<std::size_t>(vehicle)].NameOfVeh);
}

void MainMenuScript::buyVehicle() {
  const int vehicle = shownVehicle();
  if (vehicle < 0 || vehicle >= vehicleCount()) return;
  // Uses the same function as the price label, so the player pays the amount shown.
  const int price = GetUpdatedVehiclePrice(database->allVehicles[static_cast<std::size_t>(vehicle)].PriceOfVeh);
  // Cash equal to the price is enough; only a shortfall is refused, so a purchase does not push
  // the balance below zero.
  if (ProgressManager::GetCash() < price) {
    showMessage(lessCashMessage);
    invoke("disappearMessage", kLessCashMessageSeconds, [this] { disappearMessage(); });
    return;
  }
  ProgressManager::SetUnlockedVehicle(vehicle);
  ProgressManager::IncreaseCash(-price);
  updateCashOptions(vehicle);
}

void MainMenuScript::CustomiseVehicle() {
  // Tested before the flag is set: isDoingCustomization left true without a visit to the garage
  // would send the next menu start straight to vehicle selection.
  if (!engine::SceneManager::hasScene(MTS::CUSTOMIZATION_INDEX)) {
    loadScene(MTS::CUSTOMIZATION_INDEX); // logs that the garage is not there
    return;
  }
  ProgressManager::isDoingCustomization = true;
  ProgressManager::SetSelectedVehicle(shownVehicle());
  showLoadingPanel();
  loadScene(MTS::CUSTOMIZATION_INDEX);
}

// Levels count from 0, so with 3 cleared the default is index 2.
void MainMenuScript::updateLevels() { selectedLevel = ProgressManager::GetTotalLevelsCleared() - 1; }

void MainMenuScript::setVehToZero() {
  ProgressManager::SetSelectedVehicle(0);
  if (database) database->counter = 0;
}

void MainMenuScript::SelectPortraitModeLevel(int level) {
  // awake() saves 19 as the highest open level, so 19 passes and 20 is ignored without a message.
  if (store().getInt(PrefKeys::kPortraitLevelsUnlocked) < level) return;
  store().setInt(PrefKeys::kCurrentPortraitLevel, level);
  portraitModeSelected = true;
  // OpenGaragePanelForPortrait: straight to vehicle selection; the state stays as it was.
  show(playScreenCanvas, false);
  show(settingsScreenCanvas, false);
  show(levelScreenCanvas, false);
  show(vehicleSelectionCanvas, true);
}

// The panel is shown only when loadScene() accepts the request, so an absent scene leaves the menu
// usable. The next two work the same way.
void MainMenuScript::LoadPortraitMode() {
  if (loadScene(MTS::PORTRAITPARKING_INDEX)) showLoadingPanel();
}
void MainMenuScript::LoadZigZagMode() {
  if (loadScene(MTS::ZIGZAG_INDEX)) showLoadingPanel();
}
void MainMenuScript::LoadUnlockParkingMode() {
  if (loadScene(MTS::PUZZLEPARKING_INDEX)) showLoadingPanel();
}

// Starts at most one load. A scene that is not in the build returns false after a log line; a call
// during a load returns true without starting a second one, even when it asks for another scene.
bool MainMenuScript::loadScene(int buildIndex) {
  requestedScene_ = buildIndex;
  if (!engine::SceneManager::hasScene(buildIndex)) {
    engine::Log::info("MainMenuScript: scene " + std::to_string(buildIndex) + " is not in this build yet");
    return false;
  }
  if (loading_) return true;
  loading_ = true;
  load_ = engine::SceneManager::loadSceneAsync(buildIndex);
  if (loadingPanel) loadingPanel->followLoad(load_);
  return true;
}

// Uses the first reference that is set: loadingCall shows its panel and then runs its callbacks,
// loadingPanel only shows for its time, and the bare canvas is the fallback with no timed hide.
void MainMenuScript::showLoadingPanel() {
  if (loadingCall)
    loadingCall->CallLoadingPanel();
  else if (loadingPanel)
    loadingPanel->ShowPanel();
  else
    show(loadingScrenCanvas, true);
}

// Undoes what carSelectionOptions(1) changed on screen when no load was started. It does nothing
// once load_ is set or in another state, so calling it twice has no further effect.
void MainMenuScript::leaveLoadingScreenWithoutLoad() {
  if (load_ || state() != MainMenuState::LoadingScreen) return;
  engine::Log::info("MainMenuScript: nothing to load, back to the vehicle selection");
  if (loadingPanel) loadingPanel->HidePanelNow();
  show(loadingScrenCanvas, false);
  setState(MainMenuState::VehicleSelectionScreen);
  show(vehicleSelectionCanvas, true);
  PPMAdCaller::SetAdCall(AdType::Banner, AdLocation::Banner, true);
}

void MainMenuScript::showMessage(const std::string& text) {
  if (!displayMessageText) return;
  displayMessageText->setActive(true);
  if (auto* t = displayMessageText->getComponentInChildren<platform::Text>()) t->setText(text);
}

void MainMenuScript::disappearMessage() { show(displayMessageText, false); }
void MainMenuScript::disableNoInternetPanel() { show(NoInternetCanvas, false); }

void MainMenuScript::switchSoundStatus() { SetSound(!ProgressManager::GetSound()); }
void MainMenuScript::switchMusicStatus() { SetMusic(!ProgressManager::GetMusic()); }

void MainMenuScript::switchVibrationStatus() {
  // Anything other than 1 becomes 1, and 1 becomes 0. SetVibration() then refreshes the icons.
  store().setInt(PrefKeys::kVibrations, store().getInt(PrefKeys::kVibrations, 1) != 1 ? 1 : 0);
  SetVibration(store().getInt(PrefKeys::kVibrations, 1));
}

void MainMenuScript::SetSound(bool on) {
  ProgressManager::SetSound(on);
  show(soundOn, on);
  show(soundOff, !on);
  platform::AudioListener::setVolume(on ? 1.0f : 0.0f);
}

void MainMenuScript::SetMusic(bool on) {
  ProgressManager::SetMusic(on);
  show(musicOn, on);
  show(musicOff, !on);
  if (!bgMusic) return;
  // Tested so that music already playing is not started again when the same setting is applied
  // twice.
  if (on && !bgMusic->isPlaying())
    bgMusic->play();
  else if (!on)
    bgMusic->stop();
}

void MainMenuScript::SetVibration(int v) {
  show(vibOn, false);
  show(vibOff, false);
  store().setInt(PrefKeys::kVibrations, v);
  show(v == 1 ? vibOn : vibOff, true);
}

void MainMenuScript::SetAdsPersonalization(int v) {
  show(AdsPersOn, false);
  show(AdsPersOff, false);
  store().setInt(PrefKeys::kPersonalizedAds, v);
  show(v == 1 ? AdsPersOn : AdsPersOff, true);
  if (AdsCallerManager* ads = AdsCallerManager::Instance()) ads->UpdateAdsPersonalizationSettings();
}

void MainMenuScript::ShowAdsPersonalizationPanel() { show(adsPersonalizationPanel, true); }

void MainMenuScript::setting_back() {
  buttonClick();
  setState(MainMenuState::PlayScreen);
  show(settingsScreenCanvas, false);
  show(playScreenCanvas, true);
}

// Without a network no ad is requested; a notice shows for 2 s instead. With one, the menu's own
// audio is muted until update() pays the reward.
void MainMenuScript::CallVideoAds() {
  if (engine::Device::networkReachable()) {
    PPMAdCaller::SetAdCall(AdType::Reward, AdLocation::MenuReward, true);
    if (ownAudio_) ownAudio_->volume = 0;
    return;
  }
  show(NoInternetCanvas, true);
  invoke("disableNoInternetPanel", kNoInternetSeconds, [this] { disableNoInternetPanel(); });
}

void MainMenuScript::share() {
  // The desktop has no share sheet: the text and the link go to the clipboard instead.
  platform::Clipboard::setText(shareLink.empty() ? shareText : shareText + " " + shareLink);
  engine::Log::info("Share: copied to the clipboard");
  if (!shareConfirmation) return;
  shareConfirmation->setActive(true);
  // Drops the hide left from an earlier share. Shared at 0 s and again at 1.5 s, the note would
  // otherwise vanish at 2 s instead of 3.5 s.
  cancelInvoke("hideShareNote");
  invoke("hideShareNote", kShareNoteSeconds, [this] { show(shareConfirmation, false); });
}
