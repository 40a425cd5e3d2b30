/*
 * Maps each handling preset to a full set of tuning numbers, a display name, a successor in the
 * settings cycle and an index. The functions keep no state, and each switch lists the presets
 * separately, so a new preset needs an entry in every one.
 */
#include "platform/vehicle/behaviour_preset.h"

namespace engine {

HandlingProfile handlingFor(VehicleBehaviourPreset preset, const HandlingProfile& custom) {
  HandlingProfile h;
  switch (preset) {
  case VehicleBehaviourPreset::Simulator: // real tyres, gentle aids
    // Values fill HandlingProfile by position, so reordering its fields silently changes the
    // presets wherever the types still convert.
    h = {1.0f, 1.0f, 0.5f, 32.0f, 70.0f, 0.45f, 1.0f, true, 0.3f, 0.0f, 0.15f, 0.0f};
    break;
  case VehicleBehaviourPreset::Racing: // sticky tyres, sharp response, downforce
    h = {1.35f, 1.4f, 0.5f, 28.0f, 140.0f, 0.5f, 1.25f, true, 0.5f, 0.0f, 0.05f, 1.5f};
    break;
  case VehicleBehaviourPreset::Drift: // weak rear grip, big lock, no aids
    // With the handbrake held, the rear grip factor takes 0.6 down to 0.6 * 0.35 = 0.21, against
    // 1.2 at the front.
    h = {1.2f, 0.6f, 0.35f, 45.0f, 180.0f, 0.8f, 1.3f, false, 0.0f, 0.0f, 0.1f, 0.0f};
    break;
  case VehicleBehaviourPreset::SemiArcade: // forgiving: sliding is reined in
    h = {1.25f, 1.2f, 0.5f, 35.0f, 120.0f, 0.6f, 1.1f, true, 0.6f, 1.0f, 0.05f, 0.5f};
    break;
  case VehicleBehaviourPreset::Fun: // lively torque, very stable
    h = {1.5f, 1.5f, 0.5f, 40.0f, 200.0f, 0.7f, 1.6f, true, 0.8f, 2.0f, 0.0f, 1.0f};
    break;
  case VehicleBehaviourPreset::Custom: h = custom; break;
  }
  return h;
}

// The cycle differs from the numeric order: SemiArcade (3) leads to Drift (2), then Fun (4), so
// adding one to the index would not reproduce it.
VehicleBehaviourPreset nextPreset(VehicleBehaviourPreset p) {
  switch (p) {
  case VehicleBehaviourPreset::Simulator: return VehicleBehaviourPreset::Racing;
  case VehicleBehaviourPreset::Racing: return VehicleBehaviourPreset::SemiArcade;
  case VehicleBehaviourPreset::SemiArcade: return VehicleBehaviourPreset::Drift;
  case VehicleBehaviourPreset::Drift: return VehicleBehaviourPreset::Fun;
  case VehicleBehaviourPreset::Fun: return VehicleBehaviourPreset::Custom;
  case VehicleBehaviourPreset::Custom: return VehicleBehaviourPreset::Simulator;
  }
  return VehicleBehaviourPreset::Simulator;
}

std::string presetName(VehicleBehaviourPreset p) {
  switch (p) {
  case VehicleBehaviourPreset::Simulator: return "Simulator";
  case VehicleBehaviourPreset::Racing: return "Racing";
  case VehicleBehaviourPreset::Drift: return "Drift";
  case VehicleBehaviourPreset::SemiArcade: return "SemiArcade";
  case VehicleBehaviourPreset::Fun: return "Fun";
  case VehicleBehaviourPreset::Custom: return "Custom";
  }
  return "Simulator";
}

VehicleBehaviourPreset presetFromIndex(int index) {
  // The bound 5 is Custom, the last enumerator, and must grow with the enum.
  if (index < 0 || index > 5) return VehicleBehaviourPreset::Simulator;
  return static_cast<VehicleBehaviourPreset>(index);
}

} // namespace engine
