/*
 * Adds up how long the vehicle has been held, tipped, stalled or at the route's end, and turns a
 * timer that runs out into a verdict. Being held or stuck at the end gives up directly, while
 * tipping and stalling go through trouble(), which first spends one shared budget of resets.
 * Giving up is final: later updates return it again.
 */
#include "app/autopilot/progress_watchdog.h"

#include <cstdio>

namespace autopilot {

namespace {
std::string seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f s", static_cast<double>(s));
  return buf;
}
} // namespace

WatchdogVerdict ProgressWatchdog::trouble(std::string why) {
  stalled_ = tipped_ = 0.0f;
  best_ = -1.0f; // a reset moves the vehicle: headway is measured afresh from there
  // With two resets allowed, the first and second trouble return Reset and the third gives up.
  if (resets_ >= s_.resetsAllowed) {
    gaveUp_ = true;
    reason_ = why + " after " + std::to_string(resets_) + " resets";
    return WatchdogVerdict::GiveUp;
  }
  ++resets_;
  reason_ = std::move(why);
  return WatchdogVerdict::Reset;
}

WatchdogVerdict ProgressWatchdog::update(const WatchdogFrame& f) {
  if (gaveUp_) return WatchdogVerdict::GiveUp;
  if (f.dt <= 0.0f) return WatchdogVerdict::Carry;
  held_ = f.held ? held_ + f.dt : 0.0f;
  if (held_ >= s_.heldSeconds) {
    gaveUp_ = true;
    reason_ = "the game has held the vehicle for " + seconds(held_);
    return WatchdogVerdict::GiveUp;
  }
  // While not driving, the tipped, stalled and end timers keep their values instead of clearing.
  if (!f.driving) return WatchdogVerdict::Carry;
  if (f.arrived) {
    // At the end the level should end at once; resetting would not help.
    atEnd_ += f.dt;
    if (atEnd_ < s_.endSeconds) return WatchdogVerdict::Carry;
    gaveUp_ = true;
    reason_ = "the route's end was reached " + seconds(atEnd_) + " ago and the level did not end";
    return WatchdogVerdict::GiveUp;
  }
  atEnd_ = 0.0f;
  tipped_ = f.uprightness < s_.tippedUp ? tipped_ + f.dt : 0.0f;
  if (tipped_ >= s_.tippedSeconds) return trouble("the vehicle lies tipped over");
  // The mark moves only on a gain of more than progressMetres, so slow headway still adds up: from
  // 500 m left, 496 changes nothing and 494 restarts the stall timer.
  if (best_ < 0.0f || f.remaining < best_ - s_.progressMetres) {
    best_ = f.remaining;
    stalled_ = 0.0f;
    return WatchdogVerdict::Carry;
  }
  stalled_ += f.dt;
  if (stalled_ >= s_.stallSeconds)
    return trouble("no headway along the route for " + seconds(stalled_) + " (" + std::to_string(int(f.remaining)) +
                   " m left)");
  return WatchdogVerdict::Carry;
}

} // namespace autopilot
