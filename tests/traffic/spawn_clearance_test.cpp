// Where a new car starts when its start is taken: further along its path to the first free
// waypoint, from the path's beginning when the free ones left lie too near its end, and where
// it stood only when no waypoint of its path is free.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/engine_test.h"
#include "traffic/traffic_spawn_clearance.h"

using namespace engine;

namespace {

struct ClearCase {
  const char* name;
  int start;       // the car's start waypoint on a straight path, one waypoint every 20 m
  float keepClear; // z of the point kept clear
  float radius;
  float otherCarAt; // z of a car already on the road, or below 0 for none
  int expected;     // where it starts afterwards
};
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class SpawnClearanceTest : public testing_support::EngineTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(SpawnClearanceTest, ATakenStartMovesToAFreeWaypointWithRoadLeft) {
  const ClearCase& c = GetParam();
  constexpr int kWaypoints = 12;
  GameObject& pathObject = GameObject::create("Path");
  for (int i = 0; i < kWaypoints; ++i)
    GameObject::create("Waypoint" + std::to_string(i), &pathObject.transform())
        .transform()
        .setPosition({0, 0, 20.0f * static_cast<float>(i)});
  auto& path = pathObject.addComponent<platform::WaypointPath>();
  path.collectChildren();
  GameObject& carObject = GameObject::create("Car");
  auto& walker = carObject.addComponent<platform::PathWalker>();
  walker.setPath(&path);
  walker.startWaypoint = c.start;
  auto& clearance = GameObject::create("Clearance").addComponent<TrafficSpawnClearance>();
  std::vector<Vec3> others;
  if (c.otherCarAt >= 0) others.push_back({0, 0, c.otherCarAt});
  const int moved = clearance.clearStarts({&walker}, others, {0, 0, c.keepClear}, c.radius);
  EXPECT_EQ(walker.startWaypoint, c.expected);
  EXPECT_EQ(moved, c.expected != c.start ? 1 : 0);
  // Wherever it starts, it starts clear, or nowhere was.
  if (c.expected != c.start) {
    const float z = walker.waypointPosition(walker.startWaypoint).z;
    EXPECT_GE(std::abs(z - c.keepClear), c.radius);
    EXPECT_LT(walker.startWaypoint + 3, kWaypoints) << "a start with no road left";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnClearanceTest,
                         ::testing::Values(
                             // Free already: it stays.
                             ClearCase{"FreeStart", 2, 200, 30, -1, 2},
                             // Taken mid-path: the first free waypoint further on (z 100 is 40 m from z 60).
                             ClearCase{"TakenMidPath", 3, 60, 30, -1, 5},
                             // Taken near the end, where the road further on runs out: from the path's beginning,
                             // not left standing just behind the point kept clear.
                             ClearCase{"TakenNearTheEnd", 9, 200, 30, -1, 0},
                             ClearCase{"TakenNearTheEndWithACarAtTheBeginning", 9, 200, 30, 0, 1},
                             // Every waypoint with road left is taken: it stays where it was dealt.
                             ClearCase{"NowhereFree", 9, 100, 110, -1, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
