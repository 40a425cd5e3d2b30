/*
 * Keeps the one settings object that vehicles share, and hands a new mobile scheme to the
 * listeners only after its values are stored.
 */
#include "platform/vehicle/vehicle_settings.h"

#include "platform/engine/log.h"

namespace engine {

VehicleSettings& VehicleSettings::global() {
  static VehicleSettings settings;
  return settings;
}

// Assigns into the same object, so references taken from global() stay valid and read the defaults
// afterwards.
void VehicleSettings::reset() { global() = VehicleSettings{}; }

void VehicleSettings::applyMobileScheme(int scheme) {
  if (scheme < 0 || scheme > 2) {
    Log::error("VehicleSettings: unknown mobile control scheme " + std::to_string(scheme));
    return;
  }
  controllerType = "mobile";
  mobileControllerScheme = scheme;
  auto listeners = schemeListeners; // a listener may add or remove listeners
  for (auto& fn : listeners) fn(scheme);
}

void VehicleSettings::setBehaviourPreset(VehicleBehaviourPreset p) {
  behaviourPreset = p;
  behaviourIndex = static_cast<int>(p);
}

} // namespace engine
