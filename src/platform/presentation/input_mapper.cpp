// Key and controller bindings of the driving actions.

#include "platform/presentation/input_mapper.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace platform::detail {

using engine::KeyCode;
namespace a = engine::actions;

// Ties keys, pad buttons and pad axes to action names through four constant tables, and folds the
// live device state into one value per action. Device events and on-screen controls store raw
// state in InputMapper; axis() and button() combine it on demand. A button event goes on to
// engine::Input at once through writeButton(), while axis values wait for apply(), which walks the
// names gathered by mappedAxes() and mappedButtons(). The last written values decide what counts
// as a change.
const std::vector<KeyAxisBinding>& keyAxisBindings() {
  static const std::vector<KeyAxisBinding> b = {
      {a::kThrottle, KeyCode::W, 1},      {a::kThrottle, KeyCode::UpArrow, 1}, {a::kBrake, KeyCode::S, 1},
      {a::kBrake, KeyCode::DownArrow, 1}, {a::kSteer, KeyCode::A, -1},         {a::kSteer, KeyCode::LeftArrow, -1},
      {a::kSteer, KeyCode::D, 1},         {a::kSteer, KeyCode::RightArrow, 1}, {a::kHandbrake, KeyCode::Space, 1},
      {a::kCameraOrbit, KeyCode::Z, -1},  {a::kCameraOrbit, KeyCode::V, 1},
  };
  return b;
}

// An action may have several keys and a key several actions: Escape drives both kCancel and kBack.
// Space is also in the axis table, so kHandbrake exists as a button and as an axis.
const std::vector<KeyButtonBinding>& keyButtonBindings() {
  static const std::vector<KeyButtonBinding> b = {
      {a::kHorn, KeyCode::B},
      {a::kLeftIndicator, KeyCode::Q},
      {a::kRightIndicator, KeyCode::E},
      {a::kHazard, KeyCode::X},
      {a::kHeadlights, KeyCode::L},
      {a::kGearUp, KeyCode::LeftShift},
      {a::kGearUp, KeyCode::RightShift},
      {a::kGearDown, KeyCode::LeftControl},
      {a::kGearDown, KeyCode::RightControl},
      {a::kEngine, KeyCode::I},
      {a::kCamera, KeyCode::C},
      {a::kPause, KeyCode::P},
      {a::kNitro, KeyCode::N},
      {a::kCruise, KeyCode::K},
      {a::kSeatBelt, KeyCode::T},
      {a::kResetToRoad, KeyCode::R},
      {a::kSubmit, KeyCode::Return},
      {a::kCancel, KeyCode::Escape},
      {a::kBack, KeyCode::Escape},
      {a::kHandbrake, KeyCode::Space},
  };
  return b;
}

const std::vector<PadButtonBinding>& padButtonBindings() {
  static const std::vector<PadButtonBinding> b = {
      {a::kSubmit, PadButton::A},
      {a::kNitro, PadButton::A},
      {a::kCancel, PadButton::B},
      {a::kCruise, PadButton::B},
      {a::kResetToRoad, PadButton::Guide},
      {a::kHandbrake, PadButton::X},
      {a::kSeatBelt, PadButton::X}, // fastened standing, with the handbrake held
      {a::kEngine, PadButton::Y},
      {a::kBack, PadButton::Back},
      {a::kPause, PadButton::Start},
      {a::kHorn, PadButton::LeftStick},
      {a::kCamera, PadButton::RightStick},
      {a::kGearDown, PadButton::LeftShoulder},
      {a::kGearUp, PadButton::RightShoulder},
      {a::kHeadlights, PadButton::DPadUp},
      {a::kHazard, PadButton::DPadDown},
      {a::kLeftIndicator, PadButton::DPadLeft},
      {a::kRightIndicator, PadButton::DPadRight},
      {a::kNavigateUp, PadButton::DPadUp},
      {a::kNavigateDown, PadButton::DPadDown},
      {a::kNavigateLeft, PadButton::DPadLeft},
      {a::kNavigateRight, PadButton::DPadRight},
  };
  return b;
}

const std::vector<PadAxisBinding>& padAxisBindings() {
  static const std::vector<PadAxisBinding> b = {
      {a::kThrottle, PadAxis::TriggerRight, 1}, {a::kBrake, PadAxis::TriggerLeft, 1},
      {a::kSteer, PadAxis::LeftX, 1},           {a::kCameraOrbit, PadAxis::RightX, 1},
      {a::kNavigateX, PadAxis::LeftX, 1},       {a::kNavigateY, PadAxis::LeftY, -1}, // the stick reads down as positive
  };
  return b;
}

// The result starts from 0 at the edge of the dead zone, so steering does not jump there. A roll
// of 21.5 degrees gives (21.5 - 3) / (40 - 3) = 0.5.
float tiltSteer(float accelX, float accelY) {
  // Held level the sensor reads gravity's push straight up; rolled right, part of it shows on
  // the left (-x) side. Upside down or on its end there is no wheel to read.
  if (accelY <= 0.0f) return 0.0f;
  // With accelY above 0 the angle stays between -90 and 90 degrees; negating accelX makes a roll
  // to the right positive.
  const float roll = glm::degrees(std::atan2(-accelX, accelY));
  if (std::fabs(roll) < kTiltDeadZoneDegrees) return 0.0f;
  const float beyond = (std::fabs(roll) - kTiltDeadZoneDegrees) / (kFullTiltDegrees - kTiltDeadZoneDegrees);
  // Rolls past kFullTiltDegrees stay at full lock, and copysign restores the direction that fabs
  // removed.
  return std::copysign(std::min(1.0f, beyond), roll);
}

std::vector<std::string> mappedAxes() {
  // Tilt steering is in neither table, so it is seeded here; otherwise apply() would not visit it.
  // The set merges actions that both tables name, such as kThrottle.
  std::set<std::string> s{a::kTiltSteer};
  for (const auto& b : keyAxisBindings()) s.insert(b.action);
  for (const auto& b : padAxisBindings()) s.insert(b.action);
  return {s.begin(), s.end()};
}

std::vector<std::string> mappedButtons() {
  std::set<std::string> s;
  for (const auto& b : keyButtonBindings()) s.insert(b.action);
  for (const auto& b : padButtonBindings()) s.insert(b.action);
  return {s.begin(), s.end()};
}

void InputMapper::key(KeyCode k, bool down) {
  const int i = static_cast<int>(k);
  // Keeps the index inside keys_; a rejected code changes nothing.
  if (i <= 0 || i >= static_cast<int>(KeyCode::Count)) return;
  // Must be stored before writeButton(), which reads keys_ again through button().
  keys_[static_cast<std::size_t>(i)] = down;
  engine::Input::setKey(k, down);
  for (const auto& b : keyButtonBindings())
    if (b.key == k) writeButton(b.action);
}

void InputMapper::padButton(PadButton b, bool down) {
  pad_[static_cast<std::size_t>(b)] = down;
  for (const auto& binding : padButtonBindings())
    if (binding.button == b) writeButton(binding.action);
}

void InputMapper::padAxis(PadAxis ax, float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  // Values outside the dead zone are not rescaled: 0.1 becomes 0, while 0.2 stays 0.2.
  if (std::fabs(v) < kDeadZone) v = 0;
  padAxes_[static_cast<std::size_t>(ax)] = v;
}

void InputMapper::tilt(float steer) { tilt_ = std::clamp(steer, -1.0f, 1.0f); }

void InputMapper::onScreenButton(const std::string& action, bool down) {
  screenButtons_[action] = down;
  writeButton(action);
}
void InputMapper::onScreenAxis(const std::string& action, float v) { screenAxes_[action] = v; }

// Leaves the written maps alone, so the next apply() still sees the difference and sends the
// releases.
void InputMapper::releaseAll() {
  keys_.fill(false);
  pad_.fill(false);
  padAxes_.fill(0);
  tilt_ = 0.0f;
  screenAxes_.clear();
  screenButtons_.clear();
}

// With the written maps empty, apply() compares against 0 and false, so no release is sent for
// what was held before.
void InputMapper::reset() {
  releaseAll();
  writtenAxes_.clear();
  writtenButtons_.clear();
}

float InputMapper::axis(std::string_view action) const {
  if (action == a::kTiltSteer) return tilt_;
  // Keys add up (left and right together cancel); the strongest device wins.
  float keys = 0;
  for (const auto& b : keyAxisBindings())
    if (action == b.action && keys_[static_cast<std::size_t>(b.key)]) keys += b.value;
  // W and UpArrow together add up to 2 and are cut back to 1.
  keys = std::clamp(keys, -1.0f, 1.0f);
  if (action == a::kThrottle || action == a::kBrake || action == a::kHandbrake) keys = std::max(keys, 0.0f);
  float best = keys;
  auto consider = [&best](float v) {
    // Strictly greater, so on a tie the earlier source stays: key A at -1 holds against a stick at
    // +1.
    if (std::fabs(v) > std::fabs(best)) best = v;
  };
  for (const auto& b : padAxisBindings())
    if (action == b.action) consider(padAxes_[static_cast<std::size_t>(b.axis)] * b.scale);
  if (auto it = screenAxes_.find(action); it != screenAxes_.end()) consider(it->second);
  // A held handbrake button counts as a full pull.
  if (action == a::kHandbrake && button(action)) best = 1;
  return best;
}

bool InputMapper::button(std::string_view action) const {
  for (const auto& b : keyButtonBindings())
    if (action == b.action && keys_[static_cast<std::size_t>(b.key)]) return true;
  for (const auto& b : padButtonBindings())
    if (action == b.action && pad_[static_cast<std::size_t>(b.button)]) return true;
  // A released on-screen button keeps its entry with false, so finding it is not enough.
  if (auto it = screenButtons_.find(action); it != screenButtons_.end() && it->second) return true;
  return false;
}

void InputMapper::apply() {
  for (const std::string& name : mappedAxes()) {
    const float v = axis(name);
    auto it = writtenAxes_.find(name);
    // An action not written yet counts as 0, so an idle one stays unwritten.
    const float before = it == writtenAxes_.end() ? 0.0f : it->second;
    if (v != before) engine::Input::setAxis(name, v);
    writtenAxes_[name] = v;
  }
  // Catches button changes that came without an event, such as those made by releaseAll().
  for (const std::string& name : mappedButtons()) writeButton(name);
}

void InputMapper::writeButton(std::string_view action) {
  // Asks for the combined state instead of the event's own: letting go of LeftShift while
  // RightShift is held keeps kGearUp down.
  const bool v = button(action);
  auto it = writtenButtons_.find(action);
  if (it == writtenButtons_.end()) it = writtenButtons_.emplace(std::string(action), false).first;
  if (v != it->second) engine::Input::setButton(action, v);
  it->second = v;
}

// Built on the first call and shared from then on; Presentation's constructor resets it, so state
// does not carry over.
InputMapper& inputMapper() {
  static InputMapper m;
  return m;
}

} // namespace platform::detail
