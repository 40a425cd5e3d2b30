#pragma once
// Turns keys, game-controller buttons and sticks and the on-screen controls into the driving
// actions of engine::Input. An action is written only when its combined value changes, so
// input fed to engine::Input directly (tests, the autopilot) is not overwritten by idle
// devices. Buttons are written as each event arrives (engine::Input keeps every change for a
// frame, so a tap inside one poll counts); axes once a frame.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform::detail {

enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

struct KeyAxisBinding {
  const char* action;
  engine::KeyCode key;
  float value; // what the key contributes while held
};
struct KeyButtonBinding {
  const char* action;
  engine::KeyCode key;
};
struct PadButtonBinding {
  const char* action;
  PadButton button;
};
struct PadAxisBinding {
  const char* action;
  PadAxis axis;
  float scale; // -1 inverts (stick up is negative)
};

// The bindings (docs/CONTROLS.md lists them for players).
const std::vector<KeyAxisBinding>& keyAxisBindings();
const std::vector<KeyButtonBinding>& keyButtonBindings();
const std::vector<PadButtonBinding>& padButtonBindings();
const std::vector<PadAxisBinding>& padAxisBindings();
// Every action name the mapper feeds.
std::vector<std::string> mappedAxes();
std::vector<std::string> mappedButtons();

// The steer value of a controller held level in both hands and rolled like a steering wheel,
// from its accelerometer (m/s^2; x to the right, y up): full lock at kFullTiltDegrees, nothing
// within kTiltDeadZoneDegrees of level.
inline constexpr float kFullTiltDegrees = 40.0f;
inline constexpr float kTiltDeadZoneDegrees = 3.0f;
float tiltSteer(float accelX, float accelY);

class InputMapper {
public:
  void key(engine::KeyCode k, bool down);
  void padButton(PadButton b, bool down);
  // Sticks -1..1, triggers 0..1; small values inside the dead zone count as 0.
  void padAxis(PadAxis a, float v);
  // The roll of a controller's motion sensor as a steer value (see tiltSteer).
  void tilt(float steer);
  void onScreenButton(const std::string& action, bool down);
  void onScreenAxis(const std::string& action, float v);
  void releaseAll();
  // Forgets everything, also what was written (a new engine starts with fresh input).
  void reset();

  float axis(std::string_view action) const;
  bool button(std::string_view action) const;
  // Feeds the changed actions into engine::Input.
  void apply();

  static constexpr float kDeadZone = 0.15f;

private:
  // Feeds the action's combined state when it differs from what was written last.
  void writeButton(std::string_view action);

  std::array<bool, static_cast<int>(engine::KeyCode::Count)> keys_{};
  std::array<bool, static_cast<int>(PadButton::Count)> pad_{};
  std::array<float, static_cast<int>(PadAxis::Count)> padAxes_{};
  float tilt_ = 0.0f;
  std::map<std::string, float, std::less<>> screenAxes_;
  std::map<std::string, bool, std::less<>> screenButtons_;
  std::map<std::string, float, std::less<>> writtenAxes_;
  std::map<std::string, bool, std::less<>> writtenButtons_;
};

// The process's mapper (window events and on-screen controls feed it).
InputMapper& inputMapper();

} // namespace platform::detail
