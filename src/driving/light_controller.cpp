/*
 * Drives the vehicle's lamps, dashboard icons and sounds from button calls and two clocks. Each
 * frame the brake and reverse lamps follow the physics, while a repeating step blinks the
 * indicators according to indicatorState. The indicator presses change that state through
 * setState, set the icons, then call playIndicatorSound, which reads the new state. Timed cancels
 * for left and right go through the same DisableIndicators as a second press. Sounds live on child
 * objects made by CreateAudioSource.
 */
#include "driving/light_controller.h"

#include "core/progress_manager.h"

namespace {
constexpr float kSoundMinDistance = 5.0f;
constexpr float kIndicatorCancelSeconds = 5.0f;
} // namespace

void LightController::awake() {
  if (!carController) carController = getComponent<engine::VehiclePhysics>();
}

void LightController::start() {
  setState(IndState::None);
  // The first blink step comes after 1 s, then every 0.3 s, so a full on and off takes 0.6 s.
  invokeRepeating("IndicatorFunction", 1.0f, 0.3f, [this] { IndicatorFunction(); });
}

void LightController::update() {
  engine::VehiclePhysics* car = carController.get();
  if (!car) return;
  if (car->direction() < 0) {
    setAll(BrakeLights, false);
    setAll(ReverseLights, true);
  } else {
    setAll(ReverseLights, false);
    setAll(BrakeLights, car->brakeInput() > 0.0f);
  }
}

bool LightController::soundOn() { return ProgressManager::GetSound(); }

void LightController::setAll(const std::vector<engine::Ref<engine::GameObject>>& lamps, bool on) {
  // update() calls this each frame, so lamps already in the wanted state are left alone.
  for (const auto& lamp : lamps)
    if (lamp && lamp->activeSelf() != on) lamp->setActive(on);
}

// Whether the first lamp is lit; a vehicle without lamps blinks by its icon instead.
bool LightController::firstActive(const std::vector<engine::Ref<engine::GameObject>>& lamps,
                                  const engine::Ref<engine::GameObject>& fallback) {
  if (!lamps.empty() && lamps.front()) return lamps.front()->activeSelf();
  return fallback && fallback->activeSelf();
}

void LightController::setIcon(const engine::Ref<engine::GameObject>& icon, bool on) {
  if (icon) icon->setActive(on);
}

// Indicator state changes go through here so the three flags keep matching indicatorState.
void LightController::setState(IndState s) {
  indicatorState = s;
  isLeft = s == IndState::LeftInd;
  isRight = s == IndState::RightInd;
  isDouble = s == IndState::DoubleInd;
}

bool LightController::CheckDashboardImages() const {
  return LeftIndImage && RightIndImage && DoubleIndImage && FullLightsImage;
}

void LightController::leftIndOn() {
  // All four icons must be handed over first; until then a press changes nothing, not even the
  // lamps.
  if (!CheckDashboardImages()) return;
  // Both sides go dark before the switch, so the old side cannot stay lit and the next blink step
  // finds the lamp off and lights it.
  setAll(leftInd, false);
  setAll(rightInd, false);
  if (indicatorState == IndState::LeftInd) {
    DisableIndicators();
    return;
  }
  setState(IndState::LeftInd);
  setIcon(RightIndImage, false);
  setIcon(DoubleIndImage, false);
  setIcon(LeftIndImage, true);
  playIndicatorSound();
  // Each activation keeps its own cancel: a later press does not reset an earlier one.
  invoke("DisableLeftIndicators", kIndicatorCancelSeconds, [this] { DisableLeftIndicators(); });
}

void LightController::rightIndOn() {
  if (!CheckDashboardImages()) return;
  setAll(leftInd, false);
  setAll(rightInd, false);
  if (indicatorState == IndState::RightInd) {
    DisableIndicators();
    return;
  }
  setState(IndState::RightInd);
  setIcon(LeftIndImage, false);
  setIcon(DoubleIndImage, false);
  setIcon(RightIndImage, true);
  playIndicatorSound();
  invoke("DisableRightIndicators", kIndicatorCancelSeconds, [this] { DisableRightIndicators(); });
}

void LightController::doubleIndicators() {
  if (!CheckDashboardImages()) return;
  setAll(leftInd, false);
  setAll(rightInd, false);
  if (indicatorState == IndState::DoubleInd) {
    DisableIndicators();
    return;
  }
  setState(IndState::DoubleInd);
  setIcon(LeftIndImage, false);
  setIcon(RightIndImage, false);
  setIcon(DoubleIndImage, true);
  playIndicatorSound();
}

void LightController::DisableIndicators() {
  setAll(leftInd, false);
  setAll(rightInd, false);
  // The state must be None before playIndicatorSound below, which removes the looping source only
  // in that state.
  setState(IndState::None);
  setIcon(LeftIndImage, false);
  setIcon(RightIndImage, false);
  setIcon(DoubleIndImage, false);
  playIndicatorSound();
}

void LightController::DisableLeftIndicators() {
  // A late cancel must not end another signal: with left pressed at 0 s and right at 3 s, the left
  // cancel at 5 s finds RightInd and does nothing, and the right one fires at 8 s.
  if (indicatorState == IndState::LeftInd) DisableIndicators();
}

void LightController::DisableRightIndicators() {
  if (indicatorState == IndState::RightInd) DisableIndicators();
}

void LightController::IndicatorFunction() {
  switch (indicatorState) {
  case IndState::DoubleInd: {
    // Only the left side is read and its opposite is written to both sides, which keeps the hazard
    // lamps in step.
    const bool on = !firstActive(leftInd, DoubleIndImage);
    setAll(leftInd, on);
    setAll(rightInd, on);
    setIcon(DoubleIndImage, on);
    break;
  }
  case IndState::RightInd: {
    const bool on = !firstActive(rightInd, RightIndImage);
    setAll(rightInd, on);
    setIcon(RightIndImage, on);
    break;
  }
  case IndState::LeftInd: {
    const bool on = !firstActive(leftInd, LeftIndImage);
    setAll(leftInd, on);
    setIcon(LeftIndImage, on);
    break;
  }
  case IndState::None:
    setAll(leftInd, false);
    setAll(rightInd, false);
    break;
  }
}

void LightController::frontLightsToggle() {
  lightsOnSound();
  isLightOn = !isLightOn;
  setAll(frontLights, isLightOn);
  setIcon(FullLightsImage, isLightOn);
}

platform::AudioSource* LightController::CreateAudioSource(const std::string& audioName, float minDistance, float volume,
                                                          const platform::AudioClipRef& audioClip, bool loop,
                                                          bool playNow, bool destroyAfterFinished) {
  engine::GameObject& go = engine::GameObject::create(audioName, &transform());
  go.transform().setPositionAndRotation(transform().position(), transform().rotation());
  auto& source = go.addComponent<platform::AudioSource>();
  source.minDistance = minDistance;
  source.volume = volume;
  source.clip = audioClip;
  source.loop = loop;
  source.spatialBlend = 1.0f;
  if (playNow) source.play();
  // Destroying the whole child after one clip length also ends a looping clip, so callers passing
  // both loop and destroyAfterFinished get about one play-through; without a clip the delay is 0.
  if (destroyAfterFinished) engine::destroy(&go, audioClip ? audioClip->length() : 0.0f);
  return &source;
}

void LightController::playHornSound() {
  // A source still held from an earlier press blocks a new one, so horns do not overlap.
  if (!soundOn() || hornSource) return;
  hornSource = CreateAudioSource("hornSound", kSoundMinDistance, 1.0f, hornClip, true, true, true);
}

void LightController::playIndicatorSound() {
  // With a source already playing, changing from one side to another keeps the same loop running;
  // only None removes it.
  if (!indicatorSource) {
    indicatorSource = CreateAudioSource("indicatorSound", kSoundMinDistance, 1.0f, indicatorClip, true, true, false);
    return;
  }
  if (indicatorState == IndState::None) {
    engine::destroy(&indicatorSource->gameObject());
    indicatorSource.reset();
  }
}

// The brake and reverse sources are silent markers made anew on each call; the previous one is
// removed first so repeated presses do not pile up objects.
void LightController::playBrakeSound() {
  if (!soundOn()) return;
  if (brakeSource) engine::destroy(&brakeSource->gameObject());
  brakeSource = CreateAudioSource("brakeSound", kSoundMinDistance, 0.0f, brakeClip, true, true, false);
}

void LightController::playReverseSound() {
  if (reverseSource) engine::destroy(&reverseSource->gameObject());
  reverseSource = CreateAudioSource("reverseSound", kSoundMinDistance, 0.0f, reverseClip, true, true, false);
}

void LightController::lightsOnSound() {
  if (!soundOn() || lightsOnSource) return;
  lightsOnSource = CreateAudioSource("lightsOnSound", kSoundMinDistance, 1.0f, lightsOnClip, true, true, true);
}

void LightController::playParkSound() {
  if (!soundOn()) return;
  // Unlike the horn, a new park sound replaces the one before it.
  if (parkSource) engine::destroy(&parkSource->gameObject());
  parkSource = CreateAudioSource("parkSound", kSoundMinDistance, 1.0f, parkClip, true, true, true);
}
