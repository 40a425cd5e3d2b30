#pragma once
// The gameplay world's roads: nodes, roads with centre lines, and areas (parking lots,
// plazas, water). Road meshes, ground, traffic paths and routes are built from it.

#include <array>
#include <string>
#include <vector>

namespace content {

enum class RoadKind { City, Highway, Hill, Harbour, Water };

struct RoadNode {
  std::string id;
  std::array<float, 3> position{};
};

struct Road {
  std::string id;
  std::string from, to;
  RoadKind kind = RoadKind::City;
  int lanes = 2;
  float width = 10.0f;
  int speedLimit = 40;
  bool oneWay = false;                      // driven only from `from` to `to`, by everyone
  std::vector<std::array<float, 3>> points; // centre line, from `from` to `to`
  float length() const;
};

struct Area {
  std::string id;
  std::string kind; // "parking", "plaza" or "water"
  std::array<float, 3> center{};
  std::array<float, 2> size{};
  float yaw = 0.0f;
};

struct RoadNetwork {
  std::vector<RoadNode> nodes;
  std::vector<Road> roads;
  std::vector<Area> areas;
  float waterLevel = -1.0f;

  const RoadNode* node(const std::string& id) const;
  const Road* road(const std::string& id) const;
};

// Loads and checks a road network file; ContentError names the file, record and field.
RoadNetwork loadRoadNetwork(const std::string& path);
const char* roadKindName(RoadKind k);

} // namespace content
