// A level whose signals are out at some junctions: those crossings stay dark with their stop
// lines open and the HUD's mirror shows nothing there, while the other crossings run; a level
// list naming a junction that is not a road node is refused with the level and field named.

#include <algorithm>
#include <gtest/gtest.h>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/route_path.h"
#include "content/traffic_lanes.h"
#include "support/gameplay_fixture.h"
#include "traffic/red_light_status.h"
#include "traffic/signal_ahead_mirror.h"
#include "traffic/traffic_light_network.h"
#include "traffic/traffic_light_system.h"

using namespace engine;

namespace {

class DarkJunctionsTest : public testing_support::GameplaySceneFixture {};

TEST_F(DarkJunctionsTest, TheLevelsDarkCrossingsStayOffAndTheOthersRun) {
  const content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
  const auto level = std::find_if(list.levels.begin(), list.levels.end(),
                                  [](const content::LevelRecord& r) { return !r.darkJunctions.empty(); });
  ASSERT_NE(level, list.levels.end()) << "a career level has dark junctions";
  play(level->index);
  seconds(30.0); // long enough for every running head to have changed colour

  auto mirrors = findObjectsOfType<SignalAheadMirror>();
  ASSERT_EQ(mirrors.size(), 1u);
  const auto lanes = content::buildTrafficLanes(content::loadRoadNetwork(content::contentPath("world/roads.json")));
  size_t approach = 0, darkSeen = 0, runningSeen = 0;
  for (const content::SignalJunction& j : lanes.junctions) {
    const bool dark = std::count(level->darkJunctions.begin(), level->darkJunctions.end(), j.nodeId) > 0;
    for (size_t a = 0; a < j.approaches.size(); ++a, ++approach) {
      ASSERT_LT(approach, mirrors.front()->approaches.size());
      const SignalAheadMirror::Approach& where = mirrors.front()->approaches[approach];
      const TrafficLightSystem& head = *where.head;
      const bool lit = head.redLightBool || head.yellowLightBool || head.greenLightBool;
      EXPECT_EQ(lit, !dark) << j.nodeId << " approach " << a;
      if (dark) {
        ++darkSeen;
        ASSERT_TRUE(head.stopLine);
        EXPECT_FALSE(head.stopLine->holding()) << "a dark junction's line lets cars through";
        // Driving up to a dark head shows nothing on the HUD.
        EXPECT_EQ(mirrors.front()->approachAhead(where.stopLine - where.heading * 20.0f, where.heading), -1);
      } else {
        ++runningSeen;
      }
    }
  }
  EXPECT_GT(darkSeen, 0u);
  EXPECT_GT(runningSeen, darkSeen);
}

TEST(DarkJunctionsContent, ANodeThatIsNotOnTheMapIsRefusedNamingLevelAndField) {
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
  list.levels[2].darkJunctions = {net.nodes.front().id, "no-such-node"};
  try {
    content::checkRoutes(list, "levels.json", net);
    FAIL() << "an unknown junction was accepted";
  } catch (const content::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("levels[2].darkJunctions[1]"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("no-such-node"), std::string::npos) << e.what();
  }
}

} // namespace
