/*
 * Maps the boat's speed to a strength from 0 to 1 each frame and scales spray and trail by it;
 * with the default speeds, 16 km/h gives 14 / 28 = 0.5.
 */
#include "driving/boat_wake.h"

#include <algorithm>

void BoatWake::update() {
  const float kmh = boat ? boat->speedKmh() : 0.0f;
  // Drifting at a walking pace leaves no wake.
  strength_ = std::clamp((kmh - restKmh) / std::max(1.0f, fullSpeedKmh - restKmh), 0.0f, 1.0f);
  if (spray) spray->emissionRate = fullEmission * strength_;
  if (trail) {
    const bool moving = strength_ > 0.0f;
    if (trail->gameObject().activeSelf() != moving) trail->gameObject().setActive(moving);
    // Keeps the scale above zero.
    const float len = std::max(0.01f, fullLength * strength_);
    trail->setLocalScale({len, 1, len});
  }
}
