// One-way roads: the loader reads and checks the flag, the traffic gets lanes only the road's
// way (and no stop line for the end it leaves from), its paint shows arrows its way instead of
// a centre line, and a level's route may not drive it backwards.

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/route_path.h"
#include "content/traffic_lanes.h"
#include "content/world_geometry.h"
#include "support/content_files.h"

namespace {

using V3 = std::array<float, 3>;

// Heights do not count, so slopes have no effect on direction or distance on the map.
float dotXZ(const V3& a, const V3& b) { return a[0] * b[0] + a[2] * b[2]; }
V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// A crossing at "m" of a north-south street (s to n through m) and an east-west one (w to e),
// the northern arm one-way as given.
content::RoadNetwork crossing(bool northOneWay) {
  content::RoadNetwork net;
  // The nodes come first because the road helper below looks up their positions. Each arm is 120
  // long, with the junction at the origin and north along positive z.
  net.nodes = {{"m", {0, 0, 0}}, {"n", {0, 0, 120}}, {"s", {0, 0, -120}}, {"e", {120, 0, 0}}, {"w", {-120, 0, 0}}};
  // Fields not set here keep the defaults of content::Road. The order of from and to gives the
  // driving direction when oneWay is set.
  auto road = [&](const char* id, const char* from, const char* to, bool oneWay) {
    content::Road r;
    r.id = id;
    r.from = from;
    r.to = to;
    r.oneWay = oneWay;
    r.points = {net.node(from)->position, net.node(to)->position};
    net.roads.push_back(r);
  };
  road("sm", "s", "m", false);
  road("mn", "m", "n", northOneWay);
  road("wm", "w", "m", false);
  road("me", "m", "e", false);
  return net;
}

// Metres of traffic path on the northern arm heading north (+1) and south (-1).
std::array<float, 2> drivenOnNorthArm(const content::TrafficLanes& lanes) {
  // Index 0 collects northbound metres and index 1 southbound.
  std::array<float, 2> metres{0, 0};
  for (const auto& path : lanes.paths)
    for (size_t i = 1; i < path.points.size(); ++i) {
      const V3 a = path.points[i - 1], b = path.points[i];
      // Both ends must be within 5 of the arm's centre line and at least 10 north of the junction,
      // which leaves out the turns and the other arms. A stretch from z 20 to z 50 adds 30 to the
      // northbound sum, and the reverse adds 30 to the southbound one.
      if (std::abs(a[0]) > 5 || std::abs(b[0]) > 5 || a[2] < 10 || b[2] < 10) continue;
      const float dz = b[2] - a[2];
      metres[dz > 0 ? 0 : 1] += std::abs(dz);
    }
  return metres;
}

TEST(OneWayRoadsTest, TrafficDrivesAOneWayArmOnlyItsWayAndMeetsNoLineLeavingIt) {
  // The two-way run is the control: it shows that southbound traffic is seen when it exists, so
  // the zero in the one-way run means something.
  for (bool oneWay : {false, true}) {
    SCOPED_TRACE(oneWay ? "one-way" : "two-way");
    const auto lanes = content::buildTrafficLanes(crossing(oneWay));
    const auto driven = drivenOnNorthArm(lanes);
    EXPECT_GT(driven[0], 50.0f) << "the arm's own way is driven";
    if (oneWay)
      EXPECT_EQ(driven[1], 0.0f) << "traffic drives the one-way arm backwards";
    else
      EXPECT_GT(driven[1], 50.0f);
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(lanes.junctions.size(), 1u);
    const auto& approaches = lanes.junctions.front().approaches;
    // The southbound approach would come down the northern arm (yaw 180).
    const bool fromNorth = std::any_of(approaches.begin(), approaches.end(), [](const content::SignalApproach& a) {
      // The inner abs accepts both 180 and -180, which are the same heading.
      return std::abs(std::abs(a.yawDegrees) - 180.0f) < 1.0f;
    });
    EXPECT_EQ(fromNorth, !oneWay);
    // Traffic can only leave the junction by the one-way arm, so that arm loses its approach and
    // three of the four remain.
    EXPECT_EQ(approaches.size(), oneWay ? 3u : 4u);
  }
}

// The marking quads (four corners each) over the northern arm, away from the junction.
std::vector<std::array<V3, 4>> northArmMarkings(const content::WorldMeshes& w) {
  std::vector<std::array<V3, 4>> out;
  // Relies on the markings being stored as four consecutive vertices per quad; a trailing group of
  // fewer than four is ignored.
  for (size_t q = 0; q + 3 < w.markings.positions.size(); q += 4) {
    std::array<V3, 4> quad{};
    bool onArm = true;
    for (size_t k = 0; k < 4; ++k) {
      quad[k] = w.markings.positions[q + k];
      // All four corners must lie on the arm, and the margin at both ends of z leaves out paint
      // near the junction and the far node.
      onArm = onArm && std::abs(quad[k][0]) < 5 && quad[k][2] > 10 && quad[k][2] < 110;
    }
    if (onArm) out.push_back(quad);
  }
  return out;
}

TEST(OneWayRoadsTest, AOneWayRoadIsPaintedWithArrowsItsWayInsteadOfACentreLine) {
  for (bool oneWay : {false, true}) {
    SCOPED_TRACE(oneWay ? "one-way" : "two-way");
    const auto quads = northArmMarkings(content::buildWorldGeometry(crossing(oneWay)));
    size_t onCentre = 0, heads = 0;
    for (const auto& quad : quads) {
      float minX = 1e9f, maxX = -1e9f;
      for (const V3& p : quad) minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
      // The mean of the outer edges is the quad's middle across the road, and anything within 0.5
      // of x = 0 counts as centre line. A quad from x 2 to 3 has its middle at 2.5 and does not.
      if (std::abs(minX + maxX) / 2 < 0.5f) ++onCentre;
      // Narrower quads, such as line dashes, are not arrow heads and skip the direction check.
      if (maxX - minX < 0.8f) continue;
      // An arrow's head: its wide end (the two corners furthest apart across) lies south of
      // the narrow one, so it points north, the road's way.
      ++heads;
      std::array<V3, 4> byWidth = quad;
      // Sorts the corners from south to north, so the first two form the southern edge and the
      // last two the northern one.
      std::sort(byWidth.begin(), byWidth.end(), [](const V3& a, const V3& b) { return a[2] < b[2]; });
      // With southern corners at x 2 and 3 and both northern ones at 2.5, the widths are 1 and 0:
      // the head points north. A plain rectangle has equal widths and would fail.
      EXPECT_GT(std::abs(byWidth[0][0] - byWidth[1][0]), std::abs(byWidth[2][0] - byWidth[3][0]))
          << "an arrow points against the road at z " << byWidth[0][2];
    }
    if (oneWay) {
      EXPECT_EQ(onCentre, 0u) << "a one-way road has no centre line";
      EXPECT_GT(heads, 0u);
    } else {
      EXPECT_GT(onCentre, 0u);
      // On the two-way road no marking is wide enough to count as a head, so arrows must not
      // appear there.
      EXPECT_EQ(heads, 0u);
    }
  }
}

TEST(OneWayRoadsTest, TheShippedOneWayStreetsHaveNoTrafficAgainstThem) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto lanes = content::buildTrafficLanes(net);
  size_t oneWays = 0;
  for (const auto& road : net.roads) {
    if (!road.oneWay) continue;
    ++oneWays;
    // Runs from the first point to the last, which is the permitted direction; bends in between
    // are not followed.
    const V3 along = sub(road.points.back(), road.points.front());
    for (const auto& path : lanes.paths)
      for (size_t k = 0; k < path.roads.size(); ++k) {
        if (path.roads[k] != road.id) continue;
        // The path's stretch nearest the road's middle heads the road's way.
        const V3 mid{(road.points.front()[0] + road.points.back()[0]) / 2, 0,
                     (road.points.front()[2] + road.points.back()[2]) / 2};
        // Starts at 1 because the point before the best one is read below.
        size_t best = 1;
        float bestD = 1e30f;
        for (size_t i = 1; i < path.points.size(); ++i) {
          const V3 d = sub(path.points[i], mid);
          if (dotXZ(d, d) < bestD) bestD = dotXZ(d, d), best = i;
        }
        // A positive product means the step is less than 90 degrees off the road's direction. With
        // a road along (0, 100), a step of (0.5, 5) gives 500 and the same step reversed gives
        // -500.
        EXPECT_GT(dotXZ(sub(path.points[best], path.points[best - 1]), along), 0.0f)
            << path.id << " drives " << road.id << " against its direction";
      }
  }
  // Without a one-way road the loop above would check nothing and still pass.
  EXPECT_GT(oneWays, 0u) << "the city has a one-way street";
}

TEST(OneWayRoadsTest, ARouteAgainstAOneWayRoadIsRefusedNamingLevelEntryAndRoad) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto road = std::find_if(net.roads.begin(), net.roads.end(), [](const content::Road& r) { return r.oneWay; });
  // Must hold before road is dereferenced below.
  ASSERT_NE(road, net.roads.end());
  content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
  EXPECT_NO_THROW(content::checkRoutes(list, "levels.json", net)) << "the shipped routes keep to the one-way streets";
  // A route is a list of node ids, so the road's two ends in order make the shortest route along
  // it. Passing this way first shows that the refusal below comes from the direction alone.
  list.levels[3].route = {road->from, road->to};
  EXPECT_NO_THROW(content::checkRoutes(list, "levels.json", net)) << "driven its way";
  list.levels[3].route = {road->to, road->from};
  const std::string err = testing_support::contentErrorOf([&] { content::checkRoutes(list, "levels.json", net); });
  // The entry named is route[1], the node that is reached by driving the road backwards, and not
  // the one the route starts from.
  for (const std::string& part : {std::string("levels.json: levels[3].route[1]"), road->id, std::string("one-way")})
    EXPECT_NE(err.find(part), std::string::npos) << err;
}

struct BadRoadCase {
  const char* name;
  const char* extra; // fields added to the one road
  const char* expected;
};

class OneWayRoadFieldTest : public ::testing::TestWithParam<BadRoadCase> {};

TEST_P(OneWayRoadFieldTest, BadFlagsAreRefusedNamingTheRoadAndTheField) {
  const BadRoadCase& c = GetParam();
  // The extra text is placed between two existing fields and also supplies the road's kind, so it
  // needs no comma of its own at either end.
  const std::string path = testing_support::writeContentFile(
      "roads.json", std::string(R"({"nodes":[{"id":"a","position":[0,0,0]},{"id":"b","position":[50,0,0]}],)") +
                        R"("roads":[{"id":"r","from":"a","to":"b","lanes":2,"width":10,"speedLimit":40,)" + c.extra +
                        R"(,"points":[[0,0,0],[50,0,0]]}]})");
  const std::string err = testing_support::contentErrorOf([&] { content::loadRoadNetwork(path); });
  EXPECT_NE(err.find(path), std::string::npos) << err;
  EXPECT_NE(err.find(c.expected), std::string::npos) << err;
}

// The second case has a valid boolean; it is refused because of the road's kind, so the flag is
// checked against the kind as well as for its type.
INSTANTIATE_TEST_SUITE_P(Cases, OneWayRoadFieldTest,
                         ::testing::Values(BadRoadCase{"NotABoolean", R"("kind":"city","oneWay":"yes")",
                                                       "roads[0].oneWay"},
                                           BadRoadCase{"OnAWaterway", R"("kind":"water","oneWay":true)",
                                                       "roads[0].oneWay: belongs to roads"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneWayRoadsTest, TheFlagIsReadAndAbsentMeansBothWays) {
  // Each fragment brings its own trailing comma, so the empty one leaves valid JSON with the field
  // absent.
  for (const char* flag : {"", R"("oneWay":false,)", R"("oneWay":true,)"}) {
    const std::string path = testing_support::writeContentFile(
        "roads.json", std::string(R"({"nodes":[{"id":"a","position":[0,0,0]},{"id":"b","position":[50,0,0]}],)") +
                          R"("roads":[{"id":"r","from":"a","to":"b","kind":"city","lanes":2,"width":10,)" + flag +
                          R"("speedLimit":40,"points":[[0,0,0],[50,0,0]]}]})");
    // The expected value is taken from the fragment's text: only the third contains "true", so
    // both the absent flag and an explicit false must load as two-way.
    EXPECT_EQ(content::loadRoadNetwork(path).roads.at(0).oneWay, std::string(flag).find("true") != std::string::npos)
        << flag;
  }
}

} // namespace
