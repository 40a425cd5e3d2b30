// Every number of the road network and the level list is checked against the world's bounds
// and sane ranges, and the world's meshes stay bounded even for a network beyond them.

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/route_path.h"
#include "content/world_geometry.h"
#include "support/content_files.h"

namespace {

// Parses the shipped file as plain JSON, without the content loaders, so that a test can change
// any value before a loader sees it.
nlohmann::json shipped(const std::string& relative) {
  std::ifstream in(content::contentPath(relative));
  return nlohmann::json::parse(in);
}

// JSON cannot hold a number past the double range or NaN: the edit writes a placeholder
// string and the text puts the raw number in its place.
std::string withRaw(const nlohmann::json& doc) {
  std::string text = doc.dump();
  for (const char* raw : {"1e400", "-1e400", "NaN", "4294967298", "18446744073709551615"}) {
    // The mark includes the quotes around the string, so replacing it leaves a bare number:
    // "@1e400@" becomes 1e400. The opening quote and @ also keep the mark for 1e400 from matching
    // inside the one for -1e400.
    const std::string mark = std::string("\"@") + raw + "@\"";
    // Each search starts again from the front. It ends because the raw text put in never contains
    // the mark.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) text.replace(at, mark.size(), raw);
  }
  return text;
}

// One change to a shipped document and the error it must cause. The edits use indices into the
// shipped files, so those need enough records: roads[30] needs at least 31 roads, for example.
struct Case {
  // Picks both the document and the loader, and becomes part of the written file's name.
  const char* file; // "roads" or "levels"
  std::function<void(nlohmann::json&)> edit;
  std::string expected; // the record and field, then the start of the reason
};

// Each case copies a shipped document, edits it, writes it out and loads it, then checks the start
// of the error for the file and the rest for the record, field and reason. As the rest of the
// document is shipped content, the edit is what the loader should object to.
TEST(WorldBoundsTest, OutOfRangeNumbersNameTheFileTheRecordAndTheField) {
  // 4294967298 is 2^32 + 2 and would turn into a plausible 2 if it were cut to 32 bits, so the
  // loader has to refuse it before narrowing. The list cases go exactly one element over the
  // limit, which pins the limit itself.
  const Case cases[] = {
      {"roads", [](auto& j) { j["nodes"][0]["position"][0] = 1e9; },
       "nodes[0].position[0]: must be between -5000 and 5000 (is 1e+09)"},
      {"roads", [](auto& j) { j["nodes"][5]["position"][2] = -250000; },
       "nodes[5].position[2]: must be between -5000 and 5000 (is -250000)"},
      {"roads", [](auto& j) { j["nodes"][1]["position"][1] = 1e6; },
       "nodes[1].position[1]: must be between -500 and 2000"},
      {"roads", [](auto& j) { j["roads"][2]["points"][1][0] = 1e9; },
       "roads[2].points[1][0]: must be between -5000 and 5000"},
      {"roads", [](auto& j) { j["roads"][0]["points"][0][2] = "@1e400@"; }, "not valid JSON"},
      {"roads", [](auto& j) { j["roads"][0]["points"][0][2] = "@NaN@"; }, "not valid JSON"},
      {"roads", [](auto& j) { j["waterLevel"] = -1e9; }, "waterLevel: must be between -500 and 2000"},
      {"roads", [](auto& j) { j["areas"][0]["center"][0] = -250000; },
       "areas[0].center[0]: must be between -5000 and 5000"},
      {"roads", [](auto& j) { j["areas"][1]["yaw"] = 1e30; }, "areas[1].yaw: must be between -360 and 720"},
      {"roads", [](auto& j) { j["areas"][1]["size"] = {10}; }, "areas[1].size: must be an array of two numbers"},
      {"roads", [](auto& j) { j["roads"][0]["lanes"] = "@4294967298@"; }, "roads[0].lanes: must be a whole number"},
      {"roads", [](auto& j) { j["roads"][0]["speedLimit"] = "@18446744073709551615@"; },
       "roads[0].speedLimit: must be a whole number"},
      {"roads", [](auto& j) { j["nodes"] = nlohmann::json::array(); }, "nodes: needs at least one node"},
      {"roads", [](auto& j) { j["roads"][30]["points"][0] = j["roads"][30]["points"][1]; },
       "roads[30].points[1]: lies less than 1 m across from the point before it"},
      {"roads",
       [](auto& j) {
         // Runs while the size is at most 10000, so it stops at 10001 whatever number of nodes the
         // shipped file has. The counter gives each added node its own id, so that repeated ids
         // are not what is wrong with the document.
         for (int i = 0; j["nodes"].size() <= 10000; ++i)
           j["nodes"].push_back({{"id", "extra" + std::to_string(i)}, {"position", {0, 0, 0}}});
       },
       "nodes: must hold at most 10000 elements (holds 10001)"},
      {"roads",
       [](auto& j) {
         while (j["roads"][4]["points"].size() <= 1000) j["roads"][4]["points"].push_back({0, 0, 0});
       },
       "roads[4].points: must hold at most 1000 elements (holds 1001)"},
      {"levels", [](auto& j) { j["levels"][0]["instantiationPoint"]["position"][0] = 1e9; },
       "levels[0].instantiationPoint.position[0]: must be between -5000 and 5000 (is 1e+09)"},
      {"levels", [](auto& j) { j["levels"][1]["checkpoints"][0]["position"][2] = -250000; },
       "levels[1].checkpoints[0].position[2]: must be between -5000 and 5000 (is -250000)"},
      {"levels", [](auto& j) { j["levels"][0]["busStops"][0]["position"][1] = 1e6; },
       "levels[0].busStops[0].position[1]: must be between -500 and 2000"},
      {"levels", [](auto& j) { j["freeRoam"]["destinationPoint"]["position"][0] = "@-1e400@"; }, "not valid JSON"},
      {"levels", [](auto& j) { j["levels"][3]["hungerCalculatorCaller"] = 1e30; },
       "levels[3].hungerCalculatorCaller: must be between 0 and 100"},
      {"levels", [](auto& j) { j["levels"][0]["myStartingPoints"] = "@4294967298@"; },
       "levels[0].myStartingPoints: must be a whole number"},
      {"levels", [](auto& j) { j["levels"][0]["hitsAllowed"] = -1; },
       "levels[0].hitsAllowed: must be between 0 and 1000"},
      {"levels", [](auto& j) { j["levels"][0]["routeLength"] = 1e30; }, "levels[0].routeLength: must be between 0 and"},
      {"levels",
       [](auto& j) {
         // Must be a reference: a copy would grow and leave the document unchanged.
         auto& cps = j["levels"][2]["checkpoints"];
         while (cps.size() <= 1000) cps.push_back(cps[0]);
       },
       "levels[2].checkpoints: must hold at most 1000 checkpoints (holds 1001)"},
      {"levels",
       [](auto& j) {
         auto& route = j["levels"][0]["route"];
         while (route.size() <= 1000) route.push_back("c0_0");
       },
       "levels[0].route: must hold at most 1000 elements (holds 1001)"},
  };
  // Parsed once and kept const; the cases work on copies.
  const nlohmann::json roads = shipped("world/roads.json"), levels = shipped("levels/levels.json");
  for (const Case& c : cases) {
    const bool isRoads = std::string(c.file) == "roads";
    // A fresh copy for each case, so that an edit does not carry over into the next one.
    nlohmann::json doc = isRoads ? roads : levels;
    c.edit(doc);
    // The raw numbers go in last, on the dumped text, because the edited document can only carry
    // their placeholders.
    const std::string path = testing_support::writeContentFile(std::string("bounds-") + c.file + ".json", withRaw(doc));
    const std::string err = testing_support::contentErrorOf([&] {
      if (isRoads)
        content::loadRoadNetwork(path);
      else
        content::loadLevelList(path);
    });
    // rfind with position 0 can only match at the very start, so this means "begins with the
    // path".
    EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\", got: " << err;
  }
}

// The baseline for the table above: if the unedited files failed to load, its cases could report
// that error instead of their own.
TEST(WorldBoundsTest, TheShippedContentLiesInsideTheBounds) {
  EXPECT_NO_THROW(content::loadRoadNetwork(content::contentPath("world/roads.json")));
  EXPECT_NO_THROW(content::loadLevelList(content::contentPath("levels/levels.json")));
}

// Routes are checked in a separate step, since a level list alone does not know the roads. The
// shipped list must pass, and one with a changed stop must fail.
TEST(WorldBoundsTest, RoutesRunAlongRoadsOfTheNetwork) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  nlohmann::json doc = shipped("levels/levels.json");
  EXPECT_NO_THROW(
      content::checkRoutes(content::loadLevelList(content::contentPath("levels/levels.json")), "levels.json", net));
  // Still a well-formed string, so the list loads below, outside the error capture, and the
  // failure has to come from checkRoutes.
  doc["levels"][2]["route"][1] = "nowhere";
  const std::string path = testing_support::writeContentFile("route-levels.json", doc.dump());
  const content::LevelList list = content::loadLevelList(path);
  // The expected text ends at the opening quote, so the names of the two unjoined nodes are left
  // open while the level and route index are fixed.
  EXPECT_EQ(testing_support::contentErrorOf([&] {
              content::checkRoutes(list, path, net);
            }).rfind(path + ": levels[2].route[1]: no road joins \"", 0),
            0u);
}

// The smallest network that gives a road: two nodes and one level, straight highway along x from
// the origin. The road's end points equal the node positions, and callers that move one must move
// the other. Fields not set here keep their defaults.
content::RoadNetwork straightRoad(float length) {
  content::RoadNetwork net;
  net.nodes = {{"a", {0, 0, 0}}, {"b", {length, 0, 0}}};
  content::Road r;
  r.id = "r";
  r.from = "a";
  r.to = "b";
  r.kind = content::RoadKind::Highway;
  r.points = {{0, 0, 0}, {length, 0, 0}};
  net.roads.push_back(r);
  return net;
}

// Dashes of 3 m every 7 m, and two edge lines cut into 20 m stretches.
TEST(WorldBoundsTest, MarkingsAreCountedAlongTheRoad) {
  const auto w = content::buildWorldGeometry(straightRoad(700));
  EXPECT_EQ(w.markings.positions.size() / 4, 100u + 2 * 35u);
}

// The longest road the bounds allow, edge to edge of the world: its markings and terrain are
// counted pieces (a float step along a far road stalls once it no longer changes the sum).
TEST(WorldBoundsTest, ARoadAcrossTheWholeWorldGivesCountedMeshes) {
  content::RoadNetwork net = straightRoad(10000);
  // Shifts the road from 0..10000 to -5000..5000, the limits the loader allows for x. The nodes
  // move by the same amount to stay at the road's ends.
  for (auto& p : net.roads[0].points) p[0] -= 5000;
  for (auto& n : net.nodes) n.position[0] -= 5000;
  const auto w = content::buildWorldGeometry(net);
  // 10000 / 7 is about 1428.6, and the started stretch counts, hence 1429 dashes. Each edge line
  // has 10000 / 20 = 500 pieces, for 2429 quads in all.
  EXPECT_EQ(w.markings.positions.size() / 4, 1429u + 2 * 500u);
  // The asphalt is cut into 20 m pieces too, one quad each.
  EXPECT_EQ(w.roads.positions.size() / 4, 500u);
  // 10 000 m plus the margins in 20 m cells along x, the margins across.
  EXPECT_EQ(w.terrain.positions.size(), (530u + 1) * (30u + 1));
  // The grid has 531 * 31 = 16461 vertices, so 16460 is the highest valid index. The check is
  // fatal to stop at the first bad index instead of reporting thousands.
  for (const unsigned i : w.terrain.indices) ASSERT_LT(i, w.terrain.positions.size());
}

} // namespace
