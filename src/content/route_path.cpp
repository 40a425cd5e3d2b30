/*
 * Checks level routes against the road network and turns a route's node list into a line of lane
 * points. Both jobs take the nodes in consecutive pairs and look for a road joining each pair,
 * whichever way it was drawn. The check also enforces one-way directions, which the lane builder
 * does not, so routes should pass the check first.
 */
#include "content/route_path.h"

#include <algorithm>
#include <cmath>

#include "content/json_reader.h"

namespace content {

namespace {
// Ignores direction and returns the first match in network order, or null. The pointer refers into
// the network's own roads.
const Road* joining(const RoadNetwork& net, const std::string& a, const std::string& b) {
  for (const Road& r : net.roads)
    if ((r.from == a && r.to == b) || (r.to == a && r.from == b)) return &r;
  return nullptr;
}
} // namespace

void checkRoutes(const LevelList& list, const std::string& levelsFile, const RoadNetwork& net) {
  auto check = [&](const LevelRecord& level, const std::string& where) {
    for (size_t i = 0; i < level.darkJunctions.size(); ++i)
      if (std::none_of(net.nodes.begin(), net.nodes.end(),
                       [&](const auto& n) { return n.id == level.darkJunctions[i]; }))
        throw ContentError(levelsFile + ": " + where + ".darkJunctions[" + std::to_string(i) + "]: \"" +
                           level.darkJunctions[i] + "\" is not a road node");
    // Starts at 1 because each step needs the node before it; a route of no or one node passes.
    // The index in the message is that of the pair's second node.
    for (size_t i = 1; i < level.route.size(); ++i) {
      const std::string at = levelsFile + ": " + where + ".route[" + std::to_string(i) + "]: ";
      const Road* road = joining(net, level.route[i - 1], level.route[i]);
      if (!road) throw ContentError(at + "no road joins \"" + level.route[i - 1] + "\" and \"" + level.route[i] + "\"");
      // The road ends where this step starts, so the step would run from its "to" back to its
      // "from".
      if (road->oneWay && road->from == level.route[i])
        throw ContentError(at + "road \"" + road->id + "\" is one-way from \"" + road->from + "\" to \"" + road->to +
                           "\": the route drives it against its direction");
    }
  };
  for (size_t i = 0; i < list.levels.size(); ++i) check(list.levels[i], "levels[" + std::to_string(i) + "]");
  check(list.freeRoam, "freeRoam");
}

// Works in two passes: first the centre lines are joined into one polyline, then each point is
// moved sideways. Fewer than two nodes give an empty lane.
std::vector<RoutePoint> routeLane(const RoadNetwork& net, const std::vector<std::string>& nodes, float laneOffset) {
  struct Centre {
    std::array<float, 3> p;
    int speed;
    bool water;
  };
  std::vector<Centre> centre;
  for (size_t i = 1; i < nodes.size(); ++i) {
    const Road* road = nullptr;
    bool reverse = false;
    for (const Road& r : net.roads) {
      if (r.from == nodes[i - 1] && r.to == nodes[i]) road = &r;
      if (r.to == nodes[i - 1] && r.from == nodes[i]) {
        road = &r;
        reverse = true;
      }
      if (road) break;
    }
    if (!road) throw ContentError("route: no road joins \"" + nodes[i - 1] + "\" and \"" + nodes[i] + "\"");
    std::vector<std::array<float, 3>> pts = road->points;
    if (reverse) std::reverse(pts.begin(), pts.end());
    // Later roads skip their first point, taken to be the joint already added by the road before:
    // roads of 3 and 4 points give 3 + 3 = 6. The joint therefore keeps the earlier road's speed
    // limit and water flag.
    for (size_t k = centre.empty() ? 0 : 1; k < pts.size(); ++k)
      centre.push_back({pts[k], road->speedLimit, road->kind == RoadKind::Water});
  }
  std::vector<RoutePoint> lane;
  for (size_t k = 0; k < centre.size(); ++k) {
    // The heading at a point runs from its previous to its next neighbour, which averages the
    // direction at bends. At either end the point itself stands in for the missing neighbour.
    const auto& a = centre[k == 0 ? 0 : k - 1].p;
    const auto& b = centre[std::min(k + 1, centre.size() - 1)].p;
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    // The lower bound avoids dividing by zero when both neighbours share the same x and z.
    const float len = std::max(std::hypot(dx, dz), 1e-6f);
    const float off = centre[k].water ? 0.0f : laneOffset;
    // Right of heading (dx, dz) is (dz, -dx). At (10,0,0) heading along +z with offset 2.5, the
    // point becomes (12.5,0,0). Height is untouched, and water points stay on the centre line.
    lane.push_back(
        {{centre[k].p[0] + dz / len * off, centre[k].p[1], centre[k].p[2] - dx / len * off}, centre[k].speed});
  }
  return lane;
}

} // namespace content
