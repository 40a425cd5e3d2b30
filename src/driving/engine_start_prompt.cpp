/*
 * Each frame it reads the player vehicle's engine state, latches the first start for good, and
 * writes label and hint only on a change.
 */
#include "driving/engine_start_prompt.h"

#include "platform/vehicle_physics.h"

void EngineStartPrompt::update() {
  const engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  const bool on = v && (v->engineRunning() || v->engineStarting());
  started_ = started_ || on;
  const char* label = on ? kStopLabel : kStartLabel;
  if (buttonLabel && buttonLabel->text != label) buttonLabel->setText(label);
  if (hint && hint->activeSelf() == started_) hint->setActive(!started_);
}
