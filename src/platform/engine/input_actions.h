#pragma once
// Names of the driving actions the window layer feeds into Input and the game reads. Every
// action is reachable from the keyboard, a game controller and the on-screen controls.

namespace engine::actions {

// Axes.
inline constexpr const char* kThrottle = "Throttle";       // 0..1
inline constexpr const char* kBrake = "Brake";             // 0..1
inline constexpr const char* kSteer = "Steer";             // -1 (left) .. 1 (right)
inline constexpr const char* kHandbrake = "Handbrake";     // 0..1
inline constexpr const char* kCameraOrbit = "CameraOrbit"; // -1..1
// A game controller's roll read by its motion sensor, -1 (left) .. 1 (right); 0 without one.
// The vehicles steer by it when the tilt controls are chosen.
inline constexpr const char* kTiltSteer = "TiltSteer";
// Menu focus moves from a controller stick: -1 (left, down) .. 1 (right, up).
inline constexpr const char* kNavigateX = "NavigateX";
inline constexpr const char* kNavigateY = "NavigateY";

// Buttons.
inline constexpr const char* kHorn = "Horn";
inline constexpr const char* kLeftIndicator = "LeftIndicator";
inline constexpr const char* kRightIndicator = "RightIndicator";
inline constexpr const char* kHazard = "Hazard";
inline constexpr const char* kHeadlights = "Headlights";
inline constexpr const char* kGearUp = "GearUp";
inline constexpr const char* kGearDown = "GearDown";
inline constexpr const char* kEngine = "Engine";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kPause = "Pause";
inline constexpr const char* kNitro = "Nitro";
inline constexpr const char* kCruise = "Cruise";
inline constexpr const char* kSeatBelt = "SeatBelt";
inline constexpr const char* kResetToRoad = "ResetToRoad";
inline constexpr const char* kSubmit = "Submit";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kBack = "Back";
// Menu focus moves from a controller's D-pad (the keyboard's arrows are read as keys).
inline constexpr const char* kNavigateUp = "NavigateUp";
inline constexpr const char* kNavigateDown = "NavigateDown";
inline constexpr const char* kNavigateLeft = "NavigateLeft";
inline constexpr const char* kNavigateRight = "NavigateRight";

} // namespace engine::actions
