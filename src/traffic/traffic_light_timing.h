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

} // namespace traffic_light_timing
