#pragma once
// The traffic's lanes, made from the road network: waypoint paths along every lane of the
// drivable roads (joined through junctions into longer routes) and the signalised junctions,
// each with the stop line and signal head of every approach.

#include <array>
#include <string>
#include <vector>

#include "content/road_network.h"

namespace content {

// One route of waypoints along lanes, in driving order (right-hand traffic).
struct TrafficPath {
  std::string id;
  std::vector<std::array<float, 3>> points; // at least four
  std::vector<int> speedLimits;             // km/h of the stretch from each point to the next
  std::vector<std::string> roads;           // the roads it drives along, in order
};

// One approach into a signalised junction.
struct SignalApproach {
  std::array<float, 3> stopLine{};   // the middle of the stop line across the approach's lanes
  float yawDegrees = 0.0f;           // the direction traffic drives towards the junction
  float width = 0.0f;                // across the lanes that stop here
  std::array<float, 3> signalHead{}; // where the head's pole stands (kerb side, before the line)
  int group = 0;                     // 0 and 1: the two roads that cross; a group shares its colour
};

struct SignalJunction {
  std::string nodeId;
  std::array<float, 3> center{};
  std::vector<SignalApproach> approaches;
};

struct TrafficLanes {
  std::vector<TrafficPath> paths;
  std::vector<SignalJunction> junctions;
};

// The lanes and signalised junctions of a network's drivable roads (water excluded). Every
// node where three or more roads meet, at least two of them city streets, is signalised;
// routes go straight on or turn right there, never left across oncoming traffic that shares
// the green. Routes join up to nine lanes, never turn back, and end at open road ends. A
// one-way road has lanes in its own direction only and no stop line at the end it leaves from.
// ContentError names the road when one names a missing node or has no length; a network
// without drivable roads gives an empty result.
TrafficLanes buildTrafficLanes(const RoadNetwork& network);

// The order a population deals its cars over the paths (indices into lanes.paths, a path may
// come more than once) so a level whose route passes `routeNodes` meets traffic: the paths
// that drive most of the route's roads (either way) first, `routeRepeats` times each, then
// every other path, nearest the route first.
std::vector<int> dealingOrder(const TrafficLanes& lanes, const RoadNetwork& network,
                              const std::vector<std::string>& routeNodes, int routeRepeats = 3);

} // namespace content
