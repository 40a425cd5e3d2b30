/*
 * Reads a road network file into nodes, roads and areas, and answers lookups by id on the result.
 * Loading goes in a fixed order: nodes first, so that their ids are known when each road's two
 * ends are checked against them, then roads with their centre lines, then the optional areas.
 * Checks sit beside the reads, so an error is raised on the field at fault and no partly filled
 * network is returned. Counts are bounded before the loops that depend on them.
 */
#include "content/road_network.h"

#include <cmath>
#include <set>

#include "content/json_reader.h"
#include "content/world_bounds.h"

namespace content {

namespace {
constexpr float kMinPieceLength = 1.0f; // metres across between consecutive centre-line points

// The spellings must match roadKindName exactly, letter case included. There is no return after
// the last line, so this relies on fail not coming back.
RoadKind parseKind(const Field& f) {
  const std::string s = f.asString();
  if (s == "city") return RoadKind::City;
  if (s == "highway") return RoadKind::Highway;
  if (s == "hill") return RoadKind::Hill;
  if (s == "harbour") return RoadKind::Harbour;
  if (s == "water") return RoadKind::Water;
  f.fail("must be one of city, highway, hill, harbour, water (is \"" + s + "\")");
}
} // namespace

const char* roadKindName(RoadKind k) {
  switch (k) {
  case RoadKind::City: return "city";
  case RoadKind::Highway: return "highway";
  case RoadKind::Hill: return "hill";
  case RoadKind::Harbour: return "harbour";
  case RoadKind::Water: return "water";
  }
  // Reached only by a value outside the enumerators; it gives the name of the default kind.
  return "city";
}

// Adds up the straight pieces in three dimensions, so slopes count: (0,0,0), (3,4,0), (3,4,12)
// gives 5 + 12 = 17. Fewer than two points give 0.
float Road::length() const {
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const float dx = points[i][0] - points[i - 1][0], dy = points[i][1] - points[i - 1][1],
                dz = points[i][2] - points[i - 1][2];
    total += std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  return total;
}

// A linear search, null when the id is unknown. The pointer refers into the nodes vector, so it
// must not be kept once the vector is changed or the network is gone.
const RoadNode* RoadNetwork::node(const std::string& id) const {
  for (const auto& n : nodes)
    if (n.id == id) return &n;
  return nullptr;
}

const Road* RoadNetwork::road(const std::string& id) const {
  for (const auto& r : roads)
    if (r.id == id) return &r;
  return nullptr;
}

RoadNetwork loadRoadNetwork(const std::string& path) {
  const nlohmann::json doc = readJsonFile(path);
  const Field top(doc, path, "");
  RoadNetwork net;
  // When absent, the member's initialiser of -1 stays in force.
  if (top.has("waterLevel"))
    net.waterLevel = static_cast<float>(top["waterLevel"].asNumber(WorldBounds::kMinHeight, WorldBounds::kMaxHeight));
  std::set<std::string> ids;
  const Field nodes = top["nodes"];
  const size_t nodeCount = boundedCount(nodes, WorldBounds::kMaxNodes);
  if (nodeCount == 0) nodes.fail("needs at least one node");
  for (size_t i = 0; i < nodeCount; ++i) {
    const Field n = nodes.at(i);
    RoadNode node{n["id"].asString(), readWorldPoint(n["position"])};
    // insert reports false for an id already in the set, which makes one call both the duplicate
    // test and the record of the id.
    if (!ids.insert(node.id).second) n["id"].fail("repeats the node id \"" + node.id + "\"");
    net.nodes.push_back(node);
  }
  std::set<std::string> roadIds;
  const Field roads = top["roads"];
  const size_t roadCount = boundedCount(roads, WorldBounds::kMaxRoads);
  size_t pointsSoFar = 0;
  for (size_t i = 0; i < roadCount; ++i) {
    const Field r = roads.at(i);
    Road road;
    road.id = r["id"].asString();
    if (!roadIds.insert(road.id).second) r["id"].fail("repeats the road id \"" + road.id + "\"");
    road.from = r["from"].asString();
    road.to = r["to"].asString();
    // Needs the complete id set, which is why all nodes are read before the first road.
    if (!ids.count(road.from)) r["from"].fail("names no node (\"" + road.from + "\")");
    if (!ids.count(road.to)) r["to"].fail("names no node (\"" + road.to + "\")");
    road.kind = parseKind(r["kind"]);
    road.lanes = r["lanes"].asInt(1, 6);
    road.width = static_cast<float>(r["width"].asNumber(3.0, 60.0));
    road.speedLimit = r["speedLimit"].asInt(5, 200);
    if (r.has("oneWay")) {
      road.oneWay = r["oneWay"].asBool();
      // Only a true value is refused on water; an explicit false is accepted. The kind has to be
      // parsed before this point.
      if (road.oneWay && road.kind == RoadKind::Water) r["oneWay"].fail("belongs to roads, not to waterways");
    }
    const Field pts = r["points"];
    const size_t pointCount = boundedCount(pts, WorldBounds::kMaxPointsPerRoad);
    if (pointCount < 2) pts.fail("needs at least two points");
    // The total runs across all roads, on top of the limit for each road. It is tested before this
    // road's points are read, and reaching the limit exactly is still allowed.
    pointsSoFar += pointCount;
    if (pointsSoFar > WorldBounds::kMaxRoadPoints)
      pts.fail("brings the network over " + std::to_string(WorldBounds::kMaxRoadPoints) + " road points");
    for (size_t k = 0; k < pointCount; ++k) {
      road.points.push_back(readWorldPoint(pts.at(k)));
      // A piece without length has no direction for the road's sides and ends.
      if (k > 0) {
        const auto& a = road.points[k - 1];
        const auto& b = road.points[k];
        // Measures x and z only, leaving out height: from (0,0,0) to (0,5,0.5) is 0.5 m across and
        // is refused, although the piece climbs 5 m.
        if (std::hypot(b[0] - a[0], b[2] - a[2]) < kMinPieceLength)
          pts.at(k).fail("lies less than 1 m across from the point before it");
      }
    }
    // The road is moved, not copied, so it must not be used after this; the id set keeps its own
    // copy of the id.
    net.roads.push_back(std::move(road));
  }
  if (top.has("areas")) {
    const Field areas = top["areas"];
    const size_t areaCount = boundedCount(areas, WorldBounds::kMaxAreas);
    for (size_t i = 0; i < areaCount; ++i) {
      const Field a = areas.at(i);
      Area area;
      area.id = a["id"].asString();
      area.kind = a["kind"].asString();
      // Unlike a road's kind, an area's stays a string, so this list is what limits the values
      // later code can meet.
      if (area.kind != "parking" && area.kind != "plaza" && area.kind != "water")
        a["kind"].fail("must be parking, plaza or water (is \"" + area.kind + "\")");
      area.center = readWorldPoint(a["center"]);
      const Field size = a["size"];
      if (!size.json().is_array() || size.size() != 2) size.fail("must be an array of two numbers");
      area.size = {static_cast<float>(size.at(0).asNumber(1, 5000)), static_cast<float>(size.at(1).asNumber(1, 5000))};
      area.yaw = a.has("yaw") ? static_cast<float>(a["yaw"].asNumber(-360.0, 720.0)) : 0.0f;
      net.areas.push_back(area);
    }
  }
  return net;
}

} // namespace content
