#pragma once
// Turns game moments into typed haptic pulses (felt as controller rumble) while the player has
// vibration on: "Vibrations" 1; absent or any other value, nothing is played.

#include "platform/engine.h"

class DeviceVibrationController : public engine::Behaviour {
public:
  // The scene's controller, for the pieces that give feedback.
  static inline engine::Ref<DeviceVibrationController> instance;

  void HapticOnSuccess();
  void HapticOnFailure();
  void HapticOnSpeedBump();
  void HapticOnGearChange();
  void HapticOnTouchReleasedOrBrake();
  void HapticOnCollission();
  void SimpleVibrate();

  static bool vibrationOn();

protected:
  void awake() override { instance = *this; }
};
