/*
 * Maps game moments to haptic types and sends them through one gate, pulse, which reads the
 * preference store at each call, so a changed setting takes effect at the next moment.
 * SimpleVibrate asks the same question itself, because it plays a plain vibration instead of a
 * typed pulse.
 */
#include "services/device_vibration_controller.h"

#include "core/pref_keys.h"
#include "platform/haptics.h"
#include "platform/preference_store.h"

using platform::HapticType;

namespace {
void pulse(HapticType type) {
  if (DeviceVibrationController::vibrationOn()) platform::HapticsFacility::play(type);
}
} // namespace

bool DeviceVibrationController::vibrationOn() {
  const auto& store = platform::PreferenceStore::instance();
  // Read without a default: a player who never had the setting stored feels nothing.
  return store.hasKey(PrefKeys::kVibrations) && store.getInt(PrefKeys::kVibrations) == 1;
}

void DeviceVibrationController::HapticOnSuccess() { pulse(HapticType::Success); }
void DeviceVibrationController::HapticOnFailure() { pulse(HapticType::Failure); }
void DeviceVibrationController::HapticOnSpeedBump() { pulse(HapticType::LightImpact); }
void DeviceVibrationController::HapticOnGearChange() { pulse(HapticType::SoftImpact); }
// Shares the soft pulse with the gear change, so the two feel alike.
void DeviceVibrationController::HapticOnTouchReleasedOrBrake() { pulse(HapticType::SoftImpact); }
void DeviceVibrationController::HapticOnCollission() { pulse(HapticType::MediumImpact); }
void DeviceVibrationController::SimpleVibrate() {
  if (vibrationOn()) platform::HapticsFacility::vibrate();
}
