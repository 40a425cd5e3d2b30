#pragma once
// Haptics: typed pulses (a success, a soft impact, ...) and a plain vibration, played as
// game-controller rumble where a controller is connected (the window installs the rumble),
// and recorded in every run so headless runs and tests can see what was felt.

#include <functional>
#include <vector>

namespace platform {

enum class HapticType {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact
};

class HapticsFacility {
public:
  struct Pulse {
    float lowStrength = 0;  // 0..1, the heavy motor
    float highStrength = 0; // 0..1, the light motor
    int milliseconds = 0;
  };
  // What a typed pulse feels like.
  static Pulse pulseFor(HapticType type);
  static Pulse plainVibration();

  // A typed pulse; no fall-back to the plain vibration.
  static void play(HapticType type);
  static void vibrate();
  // A pulse of its own strength and length (recorded as a LightImpact).
  static void playPulse(const Pulse& pulse);

  // The window's rumble: plays one pulse on every connected controller.
  using Rumble = std::function<void(const Pulse&)>;
  static void setRumble(Rumble rumble);

  struct Played {
    bool plain = false;
    HapticType type = HapticType::Selection;
    Pulse pulse;
  };
  static const std::vector<Played>& played();
  static void clearPlayed();
};

} // namespace platform
