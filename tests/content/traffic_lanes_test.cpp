// The traffic's lanes over the shipped road network: every lane of every drivable road is
// driven by some route (a one-way road's only its way), routes stay on the asphalt, never turn
// back or turn left across a signalised crossing, and every route into a signalised crossing
// meets a stop line first.

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/traffic_lanes.h"
#include "content/world_geometry.h"
#include "support/content_files.h"

namespace {

using V3 = std::array<float, 3>;

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Height is left out, so a slope counts with its length on the map.
float lenXZ(const V3& a) { return std::hypot(a[0], a[2]); }
V3 dirXZ(const V3& a) {
  // The lower bound keeps two equal points from dividing by zero; the result is then a zero
  // vector, which has no heading.
  const float l = std::max(lenXZ(a), 1e-6f);
  return {a[0] / l, 0, a[2] / l};
}
float dotXZ(const V3& a, const V3& b) { return a[0] * b[0] + a[2] * b[2]; }
// Negative when b points to the right of a: for a = +Z and b = +X it gives 0 * 0 - 1 * 1 = -1. The
// turn and stop line checks depend on this sign.
float crossXZ(const V3& a, const V3& b) { return a[0] * b[2] - a[2] * b[0]; }
V3 lerp(const V3& a, const V3& b, float t) {
  return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}
// Degrees from heading a to heading b, positive to the right (+X right of +Z).
float turn(const V3& a, const V3& b) { return std::atan2(-crossXZ(a, b), dotXZ(a, b)) * 180.0f / 3.14159265f; }

// Projects p onto the segment and clamps to its ends, so a point beyond an end is measured to that
// end. A segment without length is treated as the point a.
float distanceToSegment(const V3& p, const V3& a, const V3& b) {
  const V3 ab = sub(b, a), ap = sub(p, a);
  const float l2 = dotXZ(ab, ab);
  const float t = l2 > 0 ? std::clamp(dotXZ(ap, ab) / l2, 0.0f, 1.0f) : 0.0f;
  return lenXZ(sub(p, lerp(a, b, t)));
}

// Whether two segments in x-z cross, and where along the first (0..1).
std::optional<float> crossing(const V3& a, const V3& b, const V3& c, const V3& d) {
  // Solves a + r * t = c + s * u, where t runs along the first segment and u along the second.
  const V3 r = sub(b, a), s = sub(d, c);
  const float den = crossXZ(r, s);
  // Parallel segments count as not crossing, even when they overlap.
  if (std::abs(den) < 1e-9f) return std::nullopt;
  const V3 ac = sub(c, a);
  const float t = crossXZ(ac, s) / den, u = crossXZ(ac, r) / den;
  // The ends belong to the segments, so a route point lying exactly on a stop line still counts as
  // crossing it.
  if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
  return t;
}

// The asphalt seen from above, in 10 m cells.
class Asphalt {
public:
  // Enters each triangle in every cell its bounding box touches, so that a lookup needs to search
  // one cell. A triangle from x = 8 to x = 23 goes into columns 0, 1 and 2. Keeps a reference to
  // the part, which must outlive this object.
  explicit Asphalt(const content::MeshPart& part) : part_(part) {
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
      float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
      for (int k = 0; k < 3; ++k) {
        const V3& p = part.positions[part.indices[t + k]];
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), z0 = std::min(z0, p[2]), z1 = std::max(z1, p[2]);
      }
      for (int i = cell(x0); i <= cell(x1); ++i)
        for (int j = cell(z0); j <= cell(z1); ++j) cells_[{i, j}].push_back(t);
    }
  }
  bool covers(float x, float z) const {
    const auto it = cells_.find({cell(x), cell(z)});
    if (it == cells_.end()) return false;
    for (size_t t : it->second) {
      const V3& a = part_.positions[part_.indices[t]];
      const V3& b = part_.positions[part_.indices[t + 1]];
      const V3& c = part_.positions[part_.indices[t + 2]];
      // Twice the triangle's signed area. One that is edge-on from above covers nothing and would
      // divide by zero below.
      const float det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
      if (std::abs(det) < 1e-9f) continue;
      const float u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / det;
      const float v = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / det;
      // u, v and 1 - u - v are the weights of the three corners, and the point is inside when none
      // is negative, whichever way the triangle winds. The small tolerance keeps a point on a
      // shared edge from falling between two triangles.
      if (u >= -1e-4f && v >= -1e-4f && u + v <= 1 + 1e-4f) return true;
    }
    return false;
  }

private:
  // Rounds down instead of towards zero, so -3 lands in cell -1 and does not share cell 0 with 3.
  static int cell(float v) { return static_cast<int>(std::floor(v / 10.0f)); }
  const content::MeshPart& part_;
  // Maps a cell to the position in the index list where each of its triangles starts.
  std::map<std::pair<int, int>, std::vector<size_t>> cells_;
};

// Loads the shipped network and builds its lanes once for the whole suite. The tests share both,
// so they must leave them unchanged.
class TrafficLanesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    net_ = new content::RoadNetwork(content::loadRoadNetwork(content::contentPath("world/roads.json")));
    lanes_ = new content::TrafficLanes(content::buildTrafficLanes(*net_));
  }
  static void TearDownTestSuite() {
    delete lanes_;
    delete net_;
  }
  // Half the side of the junction square at a node: the widest road meeting there.
  static float boxHalf(const std::string& nodeId) {
    // Water roads do not count, and a node where no drivable road ends gives 0. Roads 8 m and 12 m
    // wide give 6.
    float half = 0;
    for (const auto& r : net_->roads)
      if (r.kind != content::RoadKind::Water && (r.from == nodeId || r.to == nodeId))
        half = std::max(half, r.width / 2);
    return half;
  }
  static content::RoadNetwork* net_;
  static content::TrafficLanes* lanes_;
};
content::RoadNetwork* TrafficLanesTest::net_ = nullptr;
content::TrafficLanes* TrafficLanesTest::lanes_ = nullptr;

TEST_F(TrafficLanesTest, EveryLaneOfEveryDrivableRoadIsDrivenInItsOwnDirection) {
  ASSERT_FALSE(lanes_->paths.empty());
  for (const auto& road : net_->roads) {
    if (road.kind == content::RoadKind::Water) continue;
    // The middle of the road's middle piece, and a point on each side a quarter width out.
    const size_t k = (road.points.size() - 1) / 2;
    // With two points k is 0, the only piece; with four points k is 1, the piece from point 1 to
    // point 2.
    const V3 mid = lerp(road.points[k], road.points[k + 1], 0.5f);
    const V3 along = dirXZ(sub(road.points[k + 1], road.points[k]));
    // A quarter turn to the right: a road along +Z gets +X.
    const V3 right{along[2], 0, -along[0]};
    for (float side : {1.0f, -1.0f}) {
      // On a road 8 m wide this is 2 m from the centre line, the middle of the lane on that side.
      const float off = side * road.width / 4;
      const V3 lanePoint{mid[0] + right[0] * off, mid[1], mid[2] + right[2] * off};
      const V3 heading = side > 0 ? along : V3{-along[0], 0, -along[2]};
      // A route counts when it passes within 0.3 m of the lane point and heads within about 18
      // degrees of the lane's direction (cosine 0.95). Without the heading test a route driving
      // the lane the wrong way would count too.
      bool driven = false;
      for (const auto& path : lanes_->paths)
        for (size_t i = 1; i < path.points.size() && !driven; ++i)
          driven = distanceToSegment(lanePoint, path.points[i - 1], path.points[i]) < 0.3f &&
                   dotXZ(dirXZ(sub(path.points[i], path.points[i - 1])), heading) > 0.95f;
      // A one-way road has no lane against its direction.
      if (road.oneWay && side < 0)
        EXPECT_FALSE(driven) << road.id << " is one-way but has a backward route";
      else
        EXPECT_TRUE(driven) << road.id << (side > 0 ? " forward" : " backward") << " lane has no route";
    }
  }
}

TEST_F(TrafficLanesTest, RoutesHaveEnoughWaypointsAndALimitForEveryStretch) {
  for (const auto& path : lanes_->paths) {
    EXPECT_GE(path.points.size(), 4u) << path.id;
    // Limits and points are parallel lists, so an index into one must be valid in the other.
    EXPECT_EQ(path.speedLimits.size(), path.points.size()) << path.id;
    for (int limit : path.speedLimits) {
      EXPECT_GT(limit, 0) << path.id;
      EXPECT_LE(limit, 200) << path.id;
    }
  }
}

TEST_F(TrafficLanesTest, EveryStretchOfEveryRouteStaysOnTheAsphalt) {
  const auto world = content::buildWorldGeometry(*net_);
  // The geometry stays in a local of its own because Asphalt refers to its road mesh instead of
  // copying it.
  const Asphalt asphalt(world.roads);
  for (const auto& path : lanes_->paths)
    for (size_t i = 1; i < path.points.size(); ++i) {
      const V3 &a = path.points[i - 1], &b = path.points[i];
      // Samples the stretch less than two metres apart: 10.6 m gives 10 steps of 1.06 m. At least
      // one step is needed, or a stretch shorter than a metre would divide by zero.
      const int steps = std::max(1, static_cast<int>(lenXZ(sub(b, a))));
      for (int s = 0; s <= steps; ++s) {
        const V3 p = lerp(a, b, static_cast<float>(s) / steps);
        // Stops at the first point off the road, as the samples after it would probably repeat the
        // same failure.
        ASSERT_TRUE(asphalt.covers(p[0], p[2]))
            << path.id << " leaves the road between points " << i - 1 << " and " << i << " at " << p[0] << ", " << p[2];
      }
      EXPECT_LE(lenXZ(sub(b, a)), 25.0f) << path.id << " point " << i;
    }
}

TEST_F(TrafficLanesTest, RoutesNeverTurnBack) {
  for (const auto& path : lanes_->paths) {
    for (size_t i = 2; i < path.points.size(); ++i) {
      const V3 before = dirXZ(sub(path.points[i - 1], path.points[i - 2]));
      const V3 after = dirXZ(sub(path.points[i], path.points[i - 1]));
      // Limits the bend at a single point, to either side.
      EXPECT_LT(std::abs(turn(before, after)), 60.0f) << path.id << " bends sharply at point " << i - 1;
    }
    // Over any 30 m the heading turns by less than a U-turn.
    for (size_t i = 1; i < path.points.size(); ++i) {
      // Catches a turn spread over several points that each pass the check above: four bends of 45
      // degrees add up to a full U-turn.
      const V3 start = dirXZ(sub(path.points[i], path.points[i - 1]));
      float run = 0;
      for (size_t j = i + 1; j < path.points.size() && run < 30.0f; ++j) {
        run += lenXZ(sub(path.points[j], path.points[j - 1]));
        const V3 now = dirXZ(sub(path.points[j], path.points[j - 1]));
        // A dot product of -0.5 is 120 degrees, so within the run no stretch may head further than
        // that from the first one.
        EXPECT_GT(dotXZ(start, now), -0.5f) << path.id << " turns back between points " << i << " and " << j;
      }
    }
  }
}

TEST_F(TrafficLanesTest, RoutesCrossSignalisedJunctionsStraightOnOrToTheRightThroughAStopLine) {
  ASSERT_FALSE(lanes_->junctions.empty());
  for (const auto& j : lanes_->junctions) {
    const float half = boxHalf(j.nodeId);
    for (const auto& path : lanes_->paths) {
      // Each time the route goes through the junction's square: the heading in and out of it.
      for (size_t i = 1; i < path.points.size(); ++i) {
        auto inside = [&](const V3& p) {
          // The square is aligned with the x and z axes. The extra centimetre lets a point lying
          // on its edge count as inside.
          return std::abs(p[0] - j.center[0]) < half + 0.01f && std::abs(p[2] - j.center[2]) < half + 0.01f;
        };
        // Keeps the step where the route goes from outside to inside, so a route that passes the
        // junction twice is checked at both entries.
        if (inside(path.points[i - 1]) || !inside(path.points[i])) continue;
        size_t out = i;
        while (out < path.points.size() && inside(path.points[out])) ++out;
        // A route that ends inside the square has no heading out of it, and one entering at its
        // second point has hardly any way in to hold a stop line. Both are passed over.
        if (out >= path.points.size() || i < 2) continue;
        const V3 in = dirXZ(sub(path.points[i], path.points[i - 1]));
        const V3 away = dirXZ(sub(path.points[out], path.points[out - 1]));
        // Right is positive, so straight on (about 0) and a right turn (about 90) pass, while a
        // left turn (about -90) fails.
        EXPECT_GT(turn(in, away), -30.0f) << path.id << " turns left at " << j.nodeId;
        // A stop line across its way in, before the square.
        bool stops = false;
        // Searches from the start of the route up to the step that enters the square, since the
        // line may lie several points before it.
        for (size_t k = 1; k <= i && !stops; ++k)
          for (const auto& a : j.approaches) {
            const float yaw = a.yawDegrees * 3.14159265f / 180.0f;
            // Points to the right of the approach's heading: yaw 0 heads along +Z and gives +X.
            // The line reaches half its width to either side of its middle.
            const V3 across{std::cos(yaw), 0, -std::sin(yaw)};
            const V3 l0{a.stopLine[0] - across[0] * a.width / 2, 0, a.stopLine[2] - across[2] * a.width / 2};
            const V3 l1{a.stopLine[0] + across[0] * a.width / 2, 0, a.stopLine[2] + across[2] * a.width / 2};
            stops = stops || crossing(path.points[k - 1], path.points[k], l0, l1).has_value();
          }
        EXPECT_TRUE(stops) << path.id << " enters " << j.nodeId << " without crossing a stop line";
      }
    }
  }
}

TEST_F(TrafficLanesTest, StopLinesLieBeforeTheSquareOnTheInboundLanesWithTheHeadAtTheKerb) {
  for (const auto& j : lanes_->junctions) {
    const float half = boxHalf(j.nodeId);
    // Fatal when too few: a signalised junction has at least three ways in.
    ASSERT_GE(j.approaches.size(), 3u) << j.nodeId;
    bool groups[2] = {false, false};
    for (size_t n = 0; n < j.approaches.size(); ++n) {
      const auto& a = j.approaches[n];
      const float yaw = a.yawDegrees * 3.14159265f / 180.0f;
      // Yaw 0 heads along +Z and yaw 90 along +X, in the direction of the inbound traffic.
      const V3 heading{std::sin(yaw), 0, std::cos(yaw)};
      const V3 toLine = sub(a.stopLine, j.center);
      // Upstream of the centre, outside the square, on the right of the road's centre line.
      EXPECT_LT(dotXZ(toLine, heading), -half) << j.nodeId << " approach " << n;
      // Negative means right of the heading, the side on which the inbound traffic drives.
      EXPECT_LT(crossXZ(heading, toLine), 0.0f) << j.nodeId << " approach " << n << " stops the oncoming lane";
      EXPECT_GT(a.width, 2.0f) << j.nodeId;
      // The head stands further right than the whole line, not in the lane.
      const V3 toHead = sub(a.signalHead, a.stopLine);
      const V3 right{heading[2], 0, -heading[0]};
      // The line's middle is the origin here, so more than half the width to the right is beyond
      // the lane's edge.
      EXPECT_GT(dotXZ(toHead, right), a.width / 2) << j.nodeId << " approach " << n;
      // Zero is level with the line and negative is before it, as seen by an arriving driver.
      EXPECT_LE(dotXZ(toHead, heading), 0.0f) << j.nodeId << " approach " << n << " head past the line";
      // Fatal, because the group is used as an index on the next line.
      ASSERT_TRUE(a.group == 0 || a.group == 1);
      groups[a.group] = true;
      // Approaches along one road share a colour; crossing roads never do.
      for (size_t m = 0; m < n; ++m) {
        const auto& b = j.approaches[m];
        // The absolute value makes opposite approaches count as one road: yaws 0 and 180 give 1,
        // while 0 and 90 give 0. The limit of 0.7 lies at about 45 degrees.
        const float d = std::abs(std::cos((a.yawDegrees - b.yawDegrees) * 3.14159265f / 180.0f));
        EXPECT_EQ(a.group == b.group, d > 0.7f) << j.nodeId << " approaches " << m << " and " << n;
      }
    }
    // With a single group there would be no crossing direction to hold back while the other
    // drives.
    EXPECT_TRUE(groups[0] && groups[1]) << j.nodeId << " has one colour group";
  }
}

// One road list and what building lanes from it should lead to. The name becomes part of the
// test's name.
struct BadNetworkCase {
  const char* name;
  const char* roadsJson; // the "roads" array
  const char* expected;  // part of the error, or empty when the result is just empty
};

class TrafficLanesBadNetworkTest : public ::testing::TestWithParam<BadNetworkCase> {};

// Turns a short JSON list of roads into a network over three fixed nodes. Node names are not
// looked up, which lets a road to the unknown "zz" get as far as the lane builder. Fields not set
// here, such as the width, keep the defaults of Road.
content::RoadNetwork networkOf(const char* roads) {
  // Built in code (no loader checks), as a tool or a test could hand it over.
  content::RoadNetwork net;
  // Nodes a, b and c form a right angle with sides of 100 m and the corner at b.
  net.nodes = {{"a", {0, 0, 0}}, {"b", {100, 0, 0}}, {"c", {100, 0, 100}}};
  const nlohmann::json doc = nlohmann::json::parse(roads);
  for (const auto& r : doc) {
    content::Road road;
    road.id = r["id"];
    road.from = r["from"];
    road.to = r["to"];
    // A road without a kind is a city road, and so is one with any kind other than water.
    road.kind = r.value("kind", "city") == std::string("water") ? content::RoadKind::Water : content::RoadKind::City;
    for (const auto& p : r["points"]) road.points.push_back({p[0], p[1], p[2]});
    net.roads.push_back(road);
  }
  return net;
}

TEST_P(TrafficLanesBadNetworkTest, FailsClearlyOrGivesNothing) {
  const auto& c = GetParam();
  const content::RoadNetwork net = networkOf(c.roadsJson);
  // An empty expectation means the input is acceptable but holds nothing to drive on, so the
  // builder must return empty lists without throwing.
  if (std::string(c.expected).empty()) {
    const auto lanes = content::buildTrafficLanes(net);
    EXPECT_TRUE(lanes.paths.empty());
    EXPECT_TRUE(lanes.junctions.empty());
    return;
  }
  try {
    content::buildTrafficLanes(net);
    // Reached when the builder accepts the network; the handler below does not run then.
    FAIL() << "no error";
  } catch (const content::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
  }
}

// Covers an end at an unknown node, a road of a single point, a road whose two points coincide,
// and two networks without a drivable road. The last argument names each test after its case, so
// the names must differ and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrafficLanesBadNetworkTest,
    ::testing::Values(
        BadNetworkCase{"UnknownNode", R"([{"id":"r1","from":"a","to":"zz","points":[[0,0,0],[100,0,0]]}])",
                       "road \"r1\".to: names no node (\"zz\")"},
        BadNetworkCase{"OnePoint", R"([{"id":"r2","from":"a","to":"b","points":[[0,0,0]]}])", "road \"r2\".points"},
        BadNetworkCase{"NoLength", R"([{"id":"r3","from":"a","to":"b","points":[[0,0,0],[0,0,0]]}])",
                       "road \"r3\".points"},
        BadNetworkCase{"OnlyWater", R"([{"id":"w","from":"a","to":"b","kind":"water","points":[[0,0,0],[100,0,0]]}])",
                       ""},
        BadNetworkCase{"NoRoads", "[]", ""}),
    [](const auto& info) { return info.param.name; });

// The two roads meet at b and leave a and c as open ends, so there is nowhere to go on to and a
// route must not turn round there.
TEST(TrafficLanesSmallNetworkTest, ADeadEndRoadStillGivesARouteEachWayWithoutTurningBack) {
  // A bend of two roads: each way is one route around the corner, ending short of the open end.
  const content::RoadNetwork net = networkOf(R"([{"id":"ab","from":"a","to":"b","points":[[0,0,0],[100,0,0]]},
      {"id":"bc","from":"b","to":"c","points":[[100,0,0],[100,0,100]]}])");
  const auto lanes = content::buildTrafficLanes(net);
  ASSERT_EQ(lanes.paths.size(), 2u);
  // Two roads meeting make a bend, not a crossing that needs signals.
  EXPECT_TRUE(lanes.junctions.empty());
  for (const auto& p : lanes.paths) {
    const V3 first = dirXZ(sub(p.points[1], p.points[0]));
    const V3 last = dirXZ(sub(p.points.back(), p.points[p.points.size() - 2]));
    // From a to c the corner turns left and from c to a it turns right, so the size of the angle
    // is compared without its sign.
    EXPECT_NEAR(std::abs(turn(first, last)), 90.0f, 1.0f) << p.id;
    // The open ends are a at the origin and c at (100, 0, 100), so the first length is the
    // distance to a and the second the distance to c. The nearer one counts.
    const float fromOpenEnd = std::min(lenXZ(p.points.front()), lenXZ(sub(p.points.front(), {100, 0, 100})));
    EXPECT_GT(fromOpenEnd, 1.5f) << p.id << " starts on the open end";
  }
}

} // namespace

namespace {

// The roads joining consecutive route nodes.
std::vector<const content::Road*> routeRoads(const content::RoadNetwork& net, const std::vector<std::string>& nodes) {
  // A road matches whichever way round it was drawn, and two roads joining the same pair are both
  // taken. Fewer than two nodes give an empty list. The pointers lead into net, which must outlive
  // them.
  std::vector<const content::Road*> roads;
  for (size_t i = 1; i < nodes.size(); ++i)
    for (const auto& r : net.roads)
      if ((r.from == nodes[i - 1] && r.to == nodes[i]) || (r.to == nodes[i - 1] && r.from == nodes[i]))
        roads.push_back(&r);
  return roads;
}

TEST_F(TrafficLanesTest, EveryLevelThatDrivesTheRoadsLoadsTheTrafficAndOnlyThose) {
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  for (const auto& level : list.levels) {
    // Stays false for a level without a route or with water roads alone, and such a level must not
    // ask for traffic. Comparing for equality checks both directions of the rule.
    bool onRoads = false;
    for (const content::Road* r : routeRoads(*net_, level.route))
      onRoads = onRoads || r->kind != content::RoadKind::Water;
    EXPECT_EQ(level.toLoadTraffic, onRoads) << "level " << level.index;
  }
}

TEST_F(TrafficLanesTest, DealingPutsEveryRouteTrafficOnTheLevelsRoadsFirstAndLeavesNoPathOut) {
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  for (const auto& level : list.levels) {
    if (!level.toLoadTraffic) continue;
    const auto order = content::dealingOrder(*lanes_, *net_, level.route);
    // Counts how often each path is dealt, as the order holds path indices and may repeat them.
    std::vector<int> seen(lanes_->paths.size(), 0);
    for (int i : order) {
      // The range checks are fatal because the index is used right after them.
      ASSERT_GE(i, 0);
      ASSERT_LT(i, static_cast<int>(lanes_->paths.size()));
      ++seen[static_cast<size_t>(i)];
    }
    // At least once, not exactly once: a path along the level's route may come up again.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_GE(seen[i], 1) << "level " << level.index << " path " << i;
    // The first car goes onto a path along one of the route's roads.
    const auto roads = routeRoads(*net_, level.route);
    const auto& first = lanes_->paths[static_cast<size_t>(order.front())];
    // One road in common is enough; the path may go on along roads outside the route.
    bool shares = false;
    for (const auto& id : first.roads)
      for (const content::Road* r : roads) shares = shares || r->id == id;
    EXPECT_TRUE(shares) << "level " << level.index;
    // Each path has been seen at least once, so a longer order means that some are repeated: 40
    // paths need 41 entries or more.
    EXPECT_GT(order.size(), lanes_->paths.size()) << "level " << level.index << " gets no extra cars on its route";
  }
}

} // namespace
