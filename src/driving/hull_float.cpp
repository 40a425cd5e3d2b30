/*
 * Lifts the hull by its waterline's depth: an origin 2 below the surface gives 2 - 0.7 = 1.3 by
 * default.
 */
#include "driving/hull_float.h"

#include <algorithm>
#include <cmath>

void HullFloat::update() {
  if (!hull) return;
  const float want = std::clamp(waterLevel - (transform().position().y + waterline), 0.0f, maxLift);
  if (std::abs(want - lift_) < 1e-4f) return;
  lift_ = want;
  hull->setLocalPosition({0, lift_, 0});
}
