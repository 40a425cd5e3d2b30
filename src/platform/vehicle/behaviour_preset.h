#pragma once
// Handling presets: how much grip, steering, torque and help from stability aids a vehicle gets.

#include <string>

namespace engine {

enum class VehicleBehaviourPreset { Simulator = 0, Racing = 1, Drift = 2, SemiArcade = 3, Fun = 4, Custom = 5 };

struct HandlingProfile {
  float frontGrip = 1.0f; // tyre friction coefficient
  float rearGrip = 1.0f;
  float handbrakeGrip = 0.5f;  // rear grip factor while the handbrake is held
  float steerAngle = 35.0f;    // degrees at full lock
  float steerSpeed = 90.0f;    // degrees per second the wheels turn
  float highSpeedSteer = 0.5f; // fraction of the lock left at 120 km/h
  float torqueScale = 1.0f;
  bool tractionControl = true; // caps drive force at what the tyres can carry
  float stability = 0.3f;      // 0..1: how strongly excess yaw is damped
  float lateralAssist = 0.0f;  // per second: sideways sliding removed (arcade feel)
  float rollInfluence = 0.15f; // 0 keeps the body from rolling, 1 is free
  float downforce = 0.0f;      // newtons per (m/s)^2 per tonne
};

// The profile of a preset; Custom returns `custom` (the vehicle's own tuning).
HandlingProfile handlingFor(VehicleBehaviourPreset preset, const HandlingProfile& custom = {});
// The order the settings button cycles through: Simulator, Racing, SemiArcade, Drift, Fun, Custom.
VehicleBehaviourPreset nextPreset(VehicleBehaviourPreset p);
std::string presetName(VehicleBehaviourPreset p);
// The preset of an index 0..5; out-of-range indices give Simulator.
VehicleBehaviourPreset presetFromIndex(int index);

} // namespace engine
