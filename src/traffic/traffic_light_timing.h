#pragma once
// Signal phases are timed against a planned schedule on scaled time: each phase ends a whole
// phase length after the previous one was due, so the frame each wait overshoots by never adds
// up over a long cycle.

#include "platform/engine.h"

namespace traffic_light_timing {

class Schedule {
public:
  Schedule() : due_(engine::Time::time()) {}
  // Waits until `seconds` after the previous phase's planned end.
  engine::WaitAwaiter next(double seconds) {
    due_ += seconds;
    return engine::waitSeconds(static_cast<float>(due_ - engine::Time::time()));
  }

private:
  double due_;
};

// The green, yellow, red cycle of a signal head or a crossing, for ever, from `phase` (0 green,
// 1 yellow, 2 red), each phase as long as the signal's own time for it.
template <class Signal>
engine::Routine cycleForever(Signal& signal, int phase) {
  Schedule schedule;
  for (;;) {
    switch (phase) {
    case 0:
      signal.GreenLight();
      co_await schedule.next(signal.greenLightTime);
      break;
    case 1:
      signal.OrangeLight();
      co_await schedule.next(signal.yellowLightTime);
      break;
    default:
      signal.RedLight();
      co_await schedule.next(signal.redLightTime);
      break;
    }
    phase = (phase + 1) % 3;
  }
}

} // namespace traffic_light_timing
