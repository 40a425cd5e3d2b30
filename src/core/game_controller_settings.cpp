// The level flow's settings switches, lights and sounds, and the HUD helpers used by
// destinations and triggers.

#include "core/game_controller_script.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "driving/light_controller.h"
#include "platform/physics.h"
#include "platform/preference_store.h"
#include "platform/vehicle_physics.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/stop_player.h"

namespace {

// A HUD reference may be unset in a scene; it is then skipped, so the callers below need no null
// checks of their own.
void show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

} // namespace

// The choice is stored and the icons switched before the bgMusic check, so a scene without a music
// source still keeps the setting.
void GameControllerScript::SetMusic(bool on) {
  ProgressManager::SetMusic(on);
  show(musicOn, on);
  show(musicOff, !on);
  if (!bgMusic) return;
  if (on)
    bgMusic->play();
  else
    bgMusic->stop();
}

void GameControllerScript::SetSound(bool on) {
  ProgressManager::SetSound(on);
  show(soundOn, on);
  show(soundOff, !on);
  // Works on the listener's volume rather than on single sources, so no source has to be stopped
  // or restarted.
  platform::AudioListener::setVolume(on ? 1.0f : 0.0f);
}

// Only 1 means on; any other value shows the off icon but is stored as given.
void GameControllerScript::SetVibration(int value) {
  show(vibOn, false);
  show(vibOff, false);
  platform::PreferenceStore::instance().setInt(PrefKeys::kVibrations, value);
  if (value == 1)
    show(vibOn, true);
  else
    show(vibOff, true);
  if (auto* feedbacks = MMAllFeedBacksManager::instance.get()) feedbacks->updateVibrationStatus();
}

void GameControllerScript::switchMusicStatus() { SetMusic(!ProgressManager::GetMusic()); }

void GameControllerScript::switchSoundStatus() { SetSound(!ProgressManager::GetSound()); }

// A preference never stored reads as 1, so the first switch stores 0; any stored value other than
// 1 goes to 1.
void GameControllerScript::switchVibrationStatus() {
  const int stored = platform::PreferenceStore::instance().getInt(PrefKeys::kVibrations, 1);
  SetVibration(stored == 1 ? 0 : 1);
}

void GameControllerScript::leftInd() {
  if (playerLights) playerLights->leftIndOn();
}

void GameControllerScript::rightInd() {
  if (playerLights) playerLights->rightIndOn();
}

void GameControllerScript::doubleInd() {
  if (playerLights) playerLights->doubleIndicators();
}

void GameControllerScript::frontLights() {
  if (playerLights) playerLights->frontLightsToggle();
}

// 0 is reverse, 1 brake and 3 horn; 2 and 4 are accepted without a sound, while anything else,
// such as 5, logs a warning.
void GameControllerScript::playSound(int soundToPlay) {
  switch (soundToPlay) {
  case 0:
    if (playerLights) playerLights->playReverseSound();
    break;
  case 1:
    if (playerLights) playerLights->playBrakeSound();
    break;
  case 3:
    if (playerLights) playerLights->playHornSound();
    break;
  case 2:
  case 4: break;
  default: engine::Log::warning("Wrong entry in playSound"); break;
  }
}

void GameControllerScript::PlayOneShotSound(const platform::AudioClipRef& clip) {
  if (instructions && clip) instructions->playOneShot(clip);
}

void GameControllerScript::TellPlayerToReverse() {
  show(reverseIndication, true);
  invoke("closeReverse", 3.0f, [this] { show(reverseIndication, false); });
}

// Without a stopPlayer or a checkpoint nothing happens at all: the vehicle keeps its speed rather
// than stopping where it is.
void GameControllerScript::ResetCar() {
  if (!stopPlayer || !lastCheckpoint) return;
  // Whatever it was doing (sliding off the road, lying on its side), the vehicle comes back
  // still: the glide onto the checkpoint starts from rest and it drives off from there.
  if (engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle())
    if (engine::Rigidbody* rb = v->rigidbody()) {
      rb->setVelocity({0, 0, 0});
      rb->setAngularVelocity({0, 0, 0});
    }
  stopPlayer->StopPlayerKinematic(*lastCheckpoint);
}

void GameControllerScript::OpenParkingBar() {
  if (parkingBar && !parkingBar->activeSelf()) parkingBar->setActive(true);
}

// The fill is emptied on closing so the next opening starts at 0; a bar already closed returns
// early with its fill untouched.
void GameControllerScript::CloseParkingBar() {
  if (!parkingBar || !parkingBar->activeSelf()) return;
  parkingBar->setActive(false);
  if (parkingBarFill) parkingBarFill->setFillAmount(0.0f);
}

void GameControllerScript::FillParkingBar(float amount) {
  if (parkingBarFill) parkingBarFill->setFillAmount(amount);
}
