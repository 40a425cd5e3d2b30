/*
 * Turns each haptic request into a pulse and sends it through record(), which logs it and then
 * passes it to the installed rumble, if there is one. The log and the rumble function share one
 * process-wide state, created on first use.
 */
#include "platform/haptics.h"

namespace platform {

namespace {

struct State {
  HapticsFacility::Rumble rumble;
  std::vector<HapticsFacility::Played> played;
};

State& state() {
  static State s;
  return s;
}

// Only the last pulses matter to anyone reading them; a long run keeps no more than these.
constexpr std::size_t kKeptPulses = 4096;

void record(const HapticsFacility::Played& p) {
  State& s = state();
  // At 4096 entries the oldest 2048 go at once, leaving 2049 after the append, so the costly shift
  // happens once in 2048 pulses rather than on each.
  if (s.played.size() >= kKeptPulses) s.played.erase(s.played.begin(), s.played.begin() + kKeptPulses / 2);
  s.played.push_back(p);
  if (s.rumble) s.rumble(p.pulse);
}

} // namespace

HapticsFacility::Pulse HapticsFacility::pulseFor(HapticType type) {
  switch (type) {
  case HapticType::Selection: return {0.0f, 0.25f, 20};
  case HapticType::Success: return {0.35f, 0.6f, 120};
  case HapticType::Warning: return {0.5f, 0.5f, 150};
  case HapticType::Failure: return {0.8f, 0.4f, 300};
  case HapticType::LightImpact: return {0.15f, 0.35f, 40};
  case HapticType::MediumImpact: return {0.45f, 0.45f, 70};
  case HapticType::HeavyImpact: return {0.85f, 0.6f, 110};
  case HapticType::RigidImpact: return {0.6f, 0.9f, 50};
  case HapticType::SoftImpact: return {0.25f, 0.1f, 60};
  }
  // Reached only by a value outside the enumerators, which gives a pulse of zero strength and
  // length.
  return {};
}

HapticsFacility::Pulse HapticsFacility::plainVibration() { return {0.6f, 0.6f, 400}; }

void HapticsFacility::play(HapticType type) { record({false, type, pulseFor(type)}); }
void HapticsFacility::playPulse(const Pulse& pulse) { record({false, HapticType::LightImpact, pulse}); }
void HapticsFacility::vibrate() { record({true, HapticType::Selection, plainVibration()}); }
void HapticsFacility::setRumble(Rumble rumble) { state().rumble = std::move(rumble); }
// Refers to the live log, so later pulses and clearPlayed() change what the caller sees.
const std::vector<HapticsFacility::Played>& HapticsFacility::played() { return state().played; }
void HapticsFacility::clearPlayed() { state().played.clear(); }

} // namespace platform
