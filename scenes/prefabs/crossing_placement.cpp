/*
 * Builds one crossing for each pairing of a crossing with a level it lists, once the pairing has
 * been checked. placeCrossings finds the level, asks crossingRoadOnRoute for a road of its route
 * under the crossing, and then picks the builder by kind. The first pairing that fails a check
 * ends the whole placement with a ContentError.
 */
#include "scenes/prefabs/crossing_placement.h"

#include <algorithm>
#include <cmath>

#include "content/json_reader.h"
#include "scenes/prefabs/railway_crossing.h"
#include "scenes/prefabs/ship_crossing.h"

namespace scenes {

namespace {

// Measured in plan, on x and z only, to the nearest segment. From (0, 0) to (10, 0) with the point
// (4, 3), t is 40 / 100 = 0.4 and the distance 3. A road with fewer than two points keeps 1e9, too
// far to match.
float distanceToRoad(const content::Road& road, float x, float z) {
  float best = 1e9f;
  for (size_t i = 1; i < road.points.size(); ++i) {
    const auto& a = road.points[i - 1];
    const auto& b = road.points[i];
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    const float len2 = dx * dx + dz * dz;
    // The clamp keeps the nearest point on the segment: past the end, t = 1.3 becomes 1. Two equal
    // points give len2 = 0, and t = 0 avoids dividing by it.
    const float t = len2 > 0 ? std::clamp(((x - a[0]) * dx + (z - a[2]) * dz) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(x - (a[0] + dx * t), z - (a[2] + dz * t)));
  }
  return best;
}

} // namespace

const content::Road* crossingRoadOnRoute(const content::CrossingRecord& crossing, const content::LevelRecord& level,
                                         const content::RoadNetwork& net) {
  for (size_t i = 1; i < level.route.size(); ++i)
    for (const content::Road& road : net.roads) {
      // A road may be stored against the direction of travel, so both orders of its ends count.
      const bool joins = (road.from == level.route[i - 1] && road.to == level.route[i]) ||
                         (road.to == level.route[i - 1] && road.from == level.route[i]);
      if (!joins || road.kind == content::RoadKind::Water) continue;
      if (distanceToRoad(road, crossing.position[0], crossing.position[2]) <= road.width / 2) return &road;
    }
  return nullptr;
}

std::vector<engine::Ref<CrossingZone>> placeCrossings(const std::vector<content::CrossingRecord>& crossings,
                                                      const std::vector<engine::Ref<Level>>& levels,
                                                      const content::LevelList& list, const content::RoadNetwork& net,
                                                      const std::string& file) {
  std::vector<engine::Ref<CrossingZone>> out;
  for (const content::CrossingRecord& c : crossings)
    for (int level : c.levels) {
      const auto where = file + ": crossing \"" + c.id + "\": level " + std::to_string(level);
      // A negative level becomes a huge size_t here, so the range test below rejects it too.
      const size_t at = static_cast<size_t>(level);
      if (at >= levels.size() || at >= list.levels.size() || !levels[at] || !levels[at]->levelElements)
        throw content::ContentError(where + " is not a level of the list");
      if (!crossingRoadOnRoute(c, list.levels[at], net))
        throw content::ContentError(where + " does not drive over it (no road of its route passes its position)");
      engine::Transform& parent = levels[at]->levelElements->transform();
      out.emplace_back(c.kind == content::CrossingKind::Railway ? buildRailwayCrossing(&parent, c)
                                                                : buildShipCrossing(&parent, c));
    }
  return out;
}

} // namespace scenes
