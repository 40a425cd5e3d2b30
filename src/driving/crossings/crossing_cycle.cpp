/*
 * Runs a clock through the phases of one closing: start() leaves Open, advance() spends time until
 * the phase is Open again, and barrierDown() and passProgress() turn the phase and its elapsed
 * seconds into fractions. Time does not count while Open, so advance() may be called every frame.
 */
#include "driving/crossings/crossing_cycle.h"

#include <algorithm>

bool CrossingCycle::start() {
  if (phase_ != CrossingPhase::Open) return false;
  phase_ = CrossingPhase::Warning;
  elapsed_ = 0;
  held_ = false;
  ++closings_;
  return true;
}

float CrossingCycle::phaseSeconds(CrossingPhase p) const {
  switch (p) {
  case CrossingPhase::Warning: return timings_.warnSeconds;
  case CrossingPhase::Lowering: return timings_.lowerSeconds;
  case CrossingPhase::Passing: return timings_.passSeconds;
  case CrossingPhase::Raising: return timings_.raiseSeconds;
  case CrossingPhase::Open: break;
  }
  return 0;
}

void CrossingCycle::advance(float dt, bool occupied) {
  held_ = false;
  while (phase_ != CrossingPhase::Open && dt > 0) {
    const float holdAt = holdUntil_ * timings_.passSeconds;
    // Past the hold point an occupied crossing no longer stops the passage. With passSeconds 10
    // and holdUntil_ 0.5 it waits at 5 s, and the rest of dt is dropped.
    if (phase_ == CrossingPhase::Passing && occupied && holdUntil_ > 0 && elapsed_ <= holdAt) {
      // The passage goes only as far as the hold point while the crossing is occupied.
      if (elapsed_ + dt < holdAt) {
        elapsed_ += dt;
        return;
      }
      elapsed_ = holdAt;
      held_ = true;
      return;
    }
    const float left = phaseSeconds(phase_) - elapsed_;
    if (dt < left) {
      elapsed_ += dt;
      return;
    }
    // Time left over goes into the next phase: a dt of 0.25 s with 0.1 s left starts the next one
    // at 0.15 s.
    dt -= left;
    elapsed_ = 0;
    // Relies on the declared order of the phases.
    phase_ = static_cast<CrossingPhase>(static_cast<int>(phase_) + 1);
    if (phase_ > CrossingPhase::Raising) phase_ = CrossingPhase::Open;
  }
}

float CrossingCycle::barrierDown() const {
  switch (phase_) {
  case CrossingPhase::Lowering: return std::clamp(elapsed_ / timings_.lowerSeconds, 0.0f, 1.0f);
  case CrossingPhase::Passing: return 1.0f;
  case CrossingPhase::Raising: return 1.0f - std::clamp(elapsed_ / timings_.raiseSeconds, 0.0f, 1.0f);
  default: return 0.0f;
  }
}

float CrossingCycle::passProgress() const {
  switch (phase_) {
  case CrossingPhase::Passing: return std::clamp(elapsed_ / timings_.passSeconds, 0.0f, 1.0f);
  case CrossingPhase::Raising: return 1.0f;
  default: return 0.0f;
  }
}
