#pragma once
// Decides when the autopilot cannot finish a level: the vehicle lies tipped over, makes no
// headway along the route, or has reached the route's end without the level ending. First it
// asks for the vehicle to be put back on the road (as a player would press reset), and after
// the allowed resets it gives up with the reason. Pure bookkeeping, fed once a frame.

#include <string>

namespace autopilot {

struct WatchdogSettings {
  float progressMetres = 5.0f; // headway along the route that counts as progress
  float stallSeconds = 40.0f;  // driving time without progress before a reset
  float tippedUp = 0.5f;       // the vehicle's up axis below this (cosine) counts as tipped
  float tippedSeconds = 3.0f;  // lying tipped that long asks for a reset
  float endSeconds = 60.0f;    // at the route's end without the level ending
  int resetsAllowed = 2;       // resets before giving up
  float heldSeconds = 180.0f;  // the game holding the vehicle (a bus stop) that long at once
};

struct WatchdogFrame {
  float dt = 0.0f;        // game seconds of this frame (0 while paused)
  float remaining = 0.0f; // metres left along the route
  float uprightness = 1;  // the vehicle's up axis dotted with the world's up
  bool driving = false;   // the engine was started and the pilot has the vehicle
  bool held = false;      // the game has the vehicle (a bus stop glides it, controls off)
  bool arrived = false;   // at the route's end
};

enum class WatchdogVerdict { Carry, Reset, GiveUp };

class ProgressWatchdog {
public:
  explicit ProgressWatchdog(WatchdogSettings s = {}) : s_(s) {}

  WatchdogVerdict update(const WatchdogFrame& f);
  // Why the last Reset or GiveUp was decided.
  const std::string& reason() const { return reason_; }
  int resetsUsed() const { return resets_; }

private:
  WatchdogVerdict trouble(std::string why);

  WatchdogSettings s_;
  float best_ = -1.0f; // the least remaining distance seen
  float stalled_ = 0.0f, tipped_ = 0.0f, atEnd_ = 0.0f, held_ = 0.0f;
  int resets_ = 0;
  bool gaveUp_ = false;
  std::string reason_;
};

} // namespace autopilot
