/*
 * Holds the selected gear, converts wheel speed to engine speed and picks forward gears when
 * asked; a gear change goes through select, which restarts the pause that autoShift waits out.
 */
#include "platform/vehicle/gearbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Gearbox::select(int gear) {
  gear = std::clamp(gear, -1, topGear());
  if (gear == gear_) return false;
  gear_ = gear;
  sinceShift_ = 0.0f;
  return true;
}

float Gearbox::ratio() const {
  if (gear_ < 0) return reverseRatio;
  if (gear_ == 0) return 0.0f;
  return ratios[static_cast<size_t>(gear_ - 1)];
}

float Gearbox::engineRpmAt(float wheelRpm, int gear) const {
  if (gear <= 0) return std::abs(wheelRpm) * (gear < 0 ? reverseRatio : 0.0f) * finalDrive;
  return std::abs(wheelRpm) * ratios[static_cast<size_t>(gear - 1)] * finalDrive;
}

bool Gearbox::autoShift(float wheelRpm, float maxRpm, float dt) {
  sinceShift_ += dt;
  if (gear_ < 1 || sinceShift_ < shiftPause) return false;
  const float up = shiftThreshold * maxRpm;
  // With a 2600 rpm limit and the default threshold, up is 2210 and the down-shift point 1547.
  // Right after an up-shift the lower gear would still turn near 2210, so the box does not shift
  // straight back.
  if (gear_ < topGear() && engineRpmAt(wheelRpm, gear_) > up) return select(gear_ + 1);
  // Down when the lower gear would still sit comfortably below the up-shift point.
  if (gear_ > 1 && engineRpmAt(wheelRpm, gear_ - 1) < up * 0.7f) return select(gear_ - 1);
  return false;
}

std::string Gearbox::label() const {
  if (gear_ < 0) return "R";
  if (gear_ == 0) return "N";
  return std::to_string(gear_);
}

} // namespace engine
