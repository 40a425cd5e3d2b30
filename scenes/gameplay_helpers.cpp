/*
 * Polls the keyboard and controller each frame and turns presses into calls on the level flow
 * controller and the HUD's driving controls, attaches sounds to driving feedbacks, and keeps the
 * minimap camera and the speed readout on the player vehicle. The two shortcut behaviours share
 * some buttons and tell them apart by state: gear down restarts from a dialogue but moves the
 * lever during play.
 */
#include "scenes/gameplay_helpers.h"

#include <cmath>
#include <string>

#include "core/progress_manager.h"
#include "driving/cruise_controller.h"
#include "platform/audio.h"
#include "platform/vehicle_physics.h"
#include "route/mm_all_feedbacks_manager.h"

namespace scenes {

namespace a = engine::actions;
using engine::Input;
using engine::KeyCode;
using State = GameControllerScript::GameState;

// Returns after the first group of keys that matches. The state is copied first, so a call that
// changes it cannot make a later test in the same group match too.
void GameplayShortcuts::update() {
  GameControllerScript* c = controller.get();
  if (!c) return;
  const State s = c->currentState;
  if (Input::getButtonDown(a::kPause) || Input::getButtonDown(a::kBack)) {
    if (s == State::isPause)
      c->pauseElements(2);
    else if (s == State::isGamePlay)
      c->pauseGame();
    return;
  }
  if (Input::getButtonDown(a::kSubmit)) {
    if (s == State::isPause) c->pauseElements(2);
    if (s == State::isLevelClear) c->levelClearMenu(2);
    if (s == State::isGameOver) c->gameOverMenu(1);
    return;
  }
  // R (or the left shoulder) restarts and M (or the right shoulder) goes to the menu from any
  // dialogue.
  const bool inDialogue = s == State::isPause || s == State::isLevelClear || s == State::isGameOver;
  // The R key is not limited to dialogues here: during play none of the three tests matches, and
  // the frame's remaining keys are skipped.
  if (Input::getKeyDown(KeyCode::R) || (inDialogue && Input::getButtonDown(a::kGearDown))) {
    if (s == State::isPause) c->pauseElements(1);
    if (s == State::isLevelClear) c->levelClearMenu(1);
    if (s == State::isGameOver) c->gameOverMenu(1);
    return;
  }
  if (Input::getKeyDown(KeyCode::M) || (inDialogue && Input::getButtonDown(a::kGearUp))) {
    if (s == State::isPause) c->pauseElements(0);
    if (s == State::isLevelClear) c->levelClearMenu(0);
    if (s == State::isGameOver) c->gameOverMenu(0);
    return;
  }
  if (s != State::isGamePlay) return;
  if (Input::getButtonDown(a::kEngine)) c->StartEngineNow();
  if (Input::getButtonDown(a::kLeftIndicator)) c->leftInd();
  if (Input::getButtonDown(a::kRightIndicator)) c->rightInd();
  if (Input::getButtonDown(a::kHazard)) c->doubleInd();
  if (Input::getButtonDown(a::kHeadlights)) c->frontLights();
  if (Input::getButtonDown(a::kHorn)) c->playSound(3);
  // Until the destinations arrive, F9 stands in for reaching the end of the route.
  if (Input::getKeyDown(KeyCode::F9)) c->SkipTheLevel();
}

void DrivingControlShortcuts::update() {
  GameControllerScript* c = controller.get();
  const bool playing = c && c->currentState == State::isGamePlay;
  const bool braking = playing && Input::getAxis(a::kBrake) > 0.0f;
  // Acts on changes of the pedal, not on every frame. Leaving play counts as a release, so this
  // must stay above the early return: pausing with the brake held still ends the braking.
  if (braking != braking_) {
    braking_ = braking;
    if (braking) {
      if (brakeBar) brakeBar->brakePressing();
      if (brakeButton) brakeButton->StartBrake();
    } else {
      if (brakeBar) brakeBar->brakeNotPressing();
      if (brakeButton) brakeButton->EndBrake();
    }
  }
  if (!playing) return;
  if (Input::getButtonDown(a::kEngine) && engineButton) engineButton->GetPressed();
  // The lever toggles, so its direction is checked first; a second gear-down press while in
  // reverse does nothing.
  if (engine::VehicleSettings::global().automaticGear && gearLever) {
    if (Input::getButtonDown(a::kGearDown) && gearLever->isForward) gearLever->ClickButton();
    if (Input::getButtonDown(a::kGearUp) && !gearLever->isForward) gearLever->ClickButton();
  }
  if (Input::getButtonDown(a::kCruise))
    if (CruiseController* cruise = CruiseController::instance.get()) cruise->setCruise();
  if (Input::getButtonDown(a::kNitro) && nitrous) nitrous->UseNOS();
}

void DrivingFeedbackSounds::start() {
  MMAllFeedBacksManager* feedbacks = MMAllFeedBacksManager::instance.get();
  if (!feedbacks) return;
  // Each call adds one audio source. The returned listener reads the sound setting when it fires,
  // so a change during play takes effect.
  auto sound = [this](const char* clip) {
    auto& source = gameObject().addComponent<platform::AudioSource>();
    source.clip = platform::AudioClips::find(clip);
    engine::Ref<platform::AudioSource> ref(source);
    return [ref] {
      if (ref && ProgressManager::GetSound()) ref->play();
    };
  };
  auto cry = sound("Fail");
  feedbacks->HardBrakeFineForAdultFeedback.addListener(cry);
  feedbacks->HardBrakeFineForChildrenFeedback.addListener(cry);
  feedbacks->YellowFeedback.addListener(sound("Click"));
}

void MinimapFollow::lateUpdate() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return;
  // Only the heading comes from the vehicle; the fixed pitch of 90 keeps the view straight down
  // when the vehicle tilts.
  const engine::Vec3 p = v->transform().position();
  transform().setPosition({p.x, p.y + height, p.z});
  transform().setEulerAngles({90, v->transform().eulerAngles().y, 0});
}

void SpeedReadout::update() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  const float kmh = v ? v->speedKmh() : 0.0f;
  if (speed) speed->text = std::to_string(static_cast<int>(std::lround(kmh))) + "\nkm/h";
  if (gear) gear->text = v ? v->gearLabel() : "N";
  // Full scale is 100 km/h: 50 fills half, 120 is capped at 1.
  if (gauge) gauge->setFillAmount(std::min(1.0f, kmh / 100.0f));
}

} // namespace scenes
