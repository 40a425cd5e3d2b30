#pragma once
// Settings shared by every vehicle of the process: controls, gearbox and handling preset.

#include <functional>
#include <string>
#include <vector>

#include "platform/vehicle/behaviour_preset.h"

namespace engine {

inline constexpr int kTiltScheme = 1; // the mobile controller scheme steered by tilting

struct VehicleSettings {
  std::string controllerType = "keyboard"; // "keyboard", "gamepad" or "mobile"
  int mobileControllerScheme = 0;          // 0 touch buttons, 1 tilt, 2 steering wheel
  VehicleBehaviourPreset behaviourPreset = VehicleBehaviourPreset::Simulator;
  int behaviourIndex = 0;
  bool automaticGear = true;
  bool autoReverse = true; // braking at a standstill engages reverse
  bool semiAutomaticGear = false;

  static VehicleSettings& global();
  // Back to the defaults, listeners dropped (tests, a fresh game).
  static void reset();

  // Sets the controller type to "mobile" with this scheme and tells the on-screen controls;
  // an unknown scheme is logged and changes nothing.
  void applyMobileScheme(int scheme);
  // Sets the preset and its index together.
  void setBehaviourPreset(VehicleBehaviourPreset p);
  // The on-screen input panel listens here for scheme changes.
  std::vector<std::function<void(int)>> schemeListeners;
};

} // namespace engine
