#pragma once
// The game's one random source, seeded once (--seed) so runs repeat exactly.

#include <cstdint>

#include "platform/engine/math.h"

namespace engine {

class Random {
public:
  static void seed(std::uint64_t seed);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int range(int minInclusive, int maxExclusive);
  // A float in [min, max] (the bounds may come in either order).
  static float range(float min, float max);
  // A float in [0, 1).
  static float value();
  static Vec2 insideUnitCircle();
  static Vec3 insideUnitSphere();
  static std::uint64_t next();
};

} // namespace engine
