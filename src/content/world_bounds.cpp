/*
 * Checks world data as it is read from JSON: a point's coordinates against the world's limits, an
 * array's length against a maximum.
 */
#include "content/world_bounds.h"

#include "content/json_reader.h"

namespace content {

std::array<float, 3> readWorldPoint(const Field& f) {
  if (!f.json().is_array() || f.size() != 3) f.fail("must be an array of three numbers");
  const double h = WorldBounds::kHalfExtent;
  return {static_cast<float>(f.at(0).asNumber(-h, h)),
          static_cast<float>(f.at(1).asNumber(WorldBounds::kMinHeight, WorldBounds::kMaxHeight)),
          static_cast<float>(f.at(2).asNumber(-h, h))};
}

// The maximum itself passes: with max 1000, 1000 elements are accepted and 1001 fail.
std::size_t boundedCount(const Field& f, std::size_t max) {
  const std::size_t n = f.size();
  if (n > max) f.fail("must hold at most " + std::to_string(max) + " elements (holds " + std::to_string(n) + ")");
  return n;
}

} // namespace content
