/*
 * Passes on only changes of the brake state, so a held pedal is reported once.
 */
#include "driving/driving_control_shortcuts.h"

using State = GameControllerScript::GameState;

void DrivingControlShortcuts::update() {
  GameControllerScript* c = controller.get();
  // Leaving play counts as a release, so the button does not stay down.
  const bool playing = c && c->currentState == State::isGamePlay;
  const bool braking = playing && engine::Input::getAxis(engine::actions::kBrake) > 0.0f;
  if (braking == braking_) return;
  braking_ = braking;
  if (braking) {
    if (brakeBar) brakeBar->brakePressing();
    if (brakeButton) brakeButton->StartBrake();
  } else {
    if (brakeBar) brakeBar->brakeNotPressing();
    if (brakeButton) brakeButton->EndBrake();
  }
}
