#pragma once
// The drivable line of a level's route: the middle of the right-hand lane along the roads
// between the route's nodes, with the speed limit of each stretch. The autopilot follows it
// and the minimap can draw it.

#include <array>
#include <string>
#include <vector>

#include "content/level_records.h"
#include "content/road_network.h"

namespace content {

inline constexpr float kLaneOffset = 2.5f; // metres right of a road's centre line

struct RoutePoint {
  std::array<float, 3> position{};
  int speedLimit = 40;
};

// ContentError when two consecutive nodes are not joined by a road.
std::vector<RoutePoint> routeLane(const RoadNetwork& net, const std::vector<std::string>& nodes,
                                  float laneOffset = kLaneOffset);

// Checks that every level's route runs along roads of the network, one-way roads only their
// way, and that its dark junctions are nodes; the ContentError names the
// level list's file, the level and the route entry ("levels.json: levels[3].route[2]: ...").
void checkRoutes(const LevelList& list, const std::string& levelsFile, const RoadNetwork& net);

} // namespace content
