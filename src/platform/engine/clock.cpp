/*
 * Turns steady-clock readings into frame lengths, each measured from the end of the previous
 * frame.
 */
#include "platform/engine/clock.h"

#include <thread>

namespace engine {

double RealClock::nextFrameDelta(int targetFrameRate) {
  const auto now = Steady::now();
  if (!started_) {
    started_ = true;
    last_ = now;
    return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
  }
  auto frameEnd = now;
  if (targetFrameRate > 0) {
    const auto slot =
        last_ + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    // A late frame skips the sleep and reports its true length. A frame that waits is booked as
    // ending exactly at its slot, so any oversleep counts towards the next one.
    if (slot > now) {
      std::this_thread::sleep_until(slot);
      frameEnd = slot;
    }
  }
  const double delta = std::chrono::duration<double>(frameEnd - last_).count();
  last_ = frameEnd;
  return delta;
}

} // namespace engine
