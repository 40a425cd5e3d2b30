/*
 * Cycles one global vehicle handling preset and mirrors it on a button. ChangeMode reads the
 * current preset, stores the next through SwitchMode, then refreshes the name and picture.
 */
#include "driving/physics_mode_button.h"

using engine::VehicleBehaviourPreset;

// The preset is global and may have changed while the button was hidden, so its look is read anew
// each time it is enabled.
void PhysicsModeButton::onEnable() { FixUIAccordingToType(engine::VehicleSettings::global().behaviourPreset); }

void PhysicsModeButton::ChangeMode() {
  const VehicleBehaviourPreset next = engine::nextPreset(engine::VehicleSettings::global().behaviourPreset);
  // The selected index is the preset's own number (Simulator 0, Racing 1, Drift 2, SemiArcade
  // 3, Fun 4, Custom 5), not its place in the cycle.
  SwitchMode(next, static_cast<int>(next));
  FixUIAccordingToType(next);
}

void PhysicsModeButton::SwitchMode(VehicleBehaviourPreset type, int index) {
  auto& settings = engine::VehicleSettings::global();
  settings.behaviourPreset = type;
  settings.behaviourIndex = index;
}

void PhysicsModeButton::FixUIAccordingToType(VehicleBehaviourPreset type) {
  if (text) text->setText(engine::presetName(type));
  if (image) image->sprite = spriteOf(type);
}

const std::string& PhysicsModeButton::spriteOf(VehicleBehaviourPreset type) const {
  switch (type) {
  case VehicleBehaviourPreset::Simulator: return sim;
  case VehicleBehaviourPreset::Racing: return rac;
  case VehicleBehaviourPreset::SemiArcade: return semia;
  case VehicleBehaviourPreset::Drift: return drift;
  case VehicleBehaviourPreset::Fun: return fun;
  case VehicleBehaviourPreset::Custom: return cus;
  }
  // Reached only by a value outside the listed presets.
  return sim;
}
