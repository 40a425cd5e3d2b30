/*
 * Checks the level list loader, the road network loader and the world geometry built from the
 * network. Some tests load the shipped levels.json and roads.json through contentPath and look for
 * properties the data must have. Others write a broken JSON text with writeContentFile, load it
 * inside contentErrorOf and look in the returned message for the file path, the record and the
 * field. The level record tests start from one valid document built by minimalLevelList and edit a
 * fresh copy of it. The geometry tests pass the loaded network on to terrainHeight and
 * buildWorldGeometry.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "support/content_files.h"
#include "support/level_settings_print.h"

namespace {

// Measures on the ground plane only: index 1, the height, is ignored, so a point on a raised road
// compares by its place on the map. For example {0,5,0} and {3,9,4} are 5 apart.
float distanceXZ(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return std::hypot(a[0] - b[0], a[2] - b[2]);
}

TEST(ContentTest, ShippedLevelListCoversEveryIndexTheGameUses) {
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  // An ASSERT, because the loop below indexes up to 35 without a bounds check and must not run on
  // a shorter list.
  ASSERT_GE(list.levels.size(), 40u);
  for (int i = 20; i <= 35; ++i) EXPECT_TRUE(list.levels[i].isHighway || list.levels[i].isHillStation) << i;
  // Passes when at least one shipped level satisfies the predicate, so each flag tested below is
  // exercised by real data.
  auto any = [&](auto pred) { return std::any_of(list.levels.begin(), list.levels.end(), pred); };
  EXPECT_TRUE(any([](const auto& l) { return l.isKidsLevel; }));
  EXPECT_TRUE(any([](const auto& l) { return l.isFireTruckLevel; }));
  EXPECT_TRUE(any([](const auto& l) { return l.instanBoadAtStart; }));
  EXPECT_TRUE(any([](const auto& l) { return l.useTimer; }));
  EXPECT_EQ(list.freeRoam.modeName, "FreeRoam");
  // Rounding before the insert makes lengths that differ by a fraction count once: 119.8 and 120.2
  // both go in as 120.
  std::set<float> lengths;
  for (const auto& l : list.levels) lengths.insert(std::round(l.routeLength));
  EXPECT_GT(lengths.size(), 15u) << "levels differ in length";
}

TEST(ContentTest, EveryCheckpointLiesOnARoadOfTheNetwork) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  // Distance from a point to the nearest road centre line, within half a road width.
  auto nearRoad = [&](const std::array<float, 3>& p) {
    // Tries each stretch between neighbouring points of each road and stops at the first one close
    // enough, so the answer does not say which road it was.
    for (const auto& r : net.roads) {
      for (size_t i = 1; i < r.points.size(); ++i) {
        const auto& a = r.points[i - 1];
        const auto& b = r.points[i];
        const float dx = b[0] - a[0], dz = b[2] - a[2];
        // The squared length is zero when two neighbouring points share the same x and z; t then
        // stays 0 and the division below is skipped.
        const float len2 = dx * dx + dz * dz;
        // Projects p onto the stretch and clamps to its ends, so a point beyond an end is measured
        // to that end. With a at x 0, b at x 100 and p at x 130, z 4, t is 1.3, clamped to 1, and
        // the distance is about 30.3 rather than 4.
        const float t = len2 > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[2] - a[2]) * dz) / len2, 0.0f, 1.0f) : 0.0f;
        const std::array<float, 3> q{a[0] + dx * t, 0, a[2] + dz * t};
        // The extra 0.01 absorbs float rounding for points on the very edge: a road of width 10
        // accepts up to 5.01.
        if (distanceXZ(p, q) <= r.width / 2 + 0.01f) return true;
      }
    }
    return false;
  };
  // Walks the numbered levels only; the free roam record is held apart from this array and is not
  // checked here.
  for (const auto& l : list.levels) {
    if (l.modeName != "Career") continue; // the parking levels play in their lots
    EXPECT_TRUE(nearRoad(l.instantiationPoint.position)) << "level " << l.index << " spawn";
    EXPECT_TRUE(nearRoad(l.destinationPoint.position)) << "level " << l.index << " destination";
    for (size_t c = 0; c < l.checkpoints.size(); ++c)
      EXPECT_TRUE(nearRoad(l.checkpoints[c].pose.position)) << "level " << l.index << " checkpoint " << c;
  }
}

TEST(ContentTest, ErrorsNameTheFileTheRecordAndTheField) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // A level record with the marker %S% where the speed limit goes, so a case can put any JSON
  // value there, including one of the wrong type.
  const std::string level =
      R"({"index":0,"currentModeType":"Career","toLoadTraffic":true,"instantiationPoint":{"position":[0,0,0],"yaw":0},)"
      R"("destinationPoint":{"position":[0,0,9],"yaw":0},"checkpoints":[{"position":[0,0,5],"yaw":0,"speedLimit":%S%}]})";
  // Works on a copy and inserts s as raw JSON: the caller adds the quotes when it wants a string.
  // If the marker were absent, find would return npos and replace would throw.
  auto withSpeed = [&](const std::string& s) {
    std::string t = level;
    t.replace(t.find("%S%"), 3, s);
    return t;
  };
  // Free roam gets a valid speed, so in the two speed cases the only bad value sits in levels[0].
  const std::string freeRoam = withSpeed("40");
  // The cases go from the outside in: broken syntax, a missing list, an empty list, then a wrong
  // type and a value out of range deep in a record. The second and third also hold an empty
  // freeRoam, so they pass only if the complaint about levels is the one reported.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"freeRoam":{}})", "levels: is missing"},
      {R"({"levels":[],"freeRoam":{}})", "levels: must hold at least one level"},
      {R"({"levels":[)" + withSpeed("\"fast\"") + R"(],"freeRoam":)" + freeRoam + "}",
       "levels[0].checkpoints[0].speedLimit: must be a whole number"},
      {R"({"levels":[)" + withSpeed("0") + R"(],"freeRoam":)" + freeRoam + "}",
       "levels[0].checkpoints[0].speedLimit: must be between 5 and 200"},
  };
  for (const auto& c : cases) {
    const std::string path = testing_support::writeContentFile("levels.json", c.json);
    const std::string err = testing_support::contentErrorOf([&] { content::loadLevelList(path); });
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err;
  }
  // The road ends at node "b" but only "a" is defined, so the loader has to resolve node names and
  // not just check that the field is a string.
  const std::string roads = testing_support::writeContentFile(
      "roads.json", R"({"nodes":[{"id":"a","position":[0,0,0]}],"roads":[{"id":"r","from":"a","to":"b","kind":"city",)"
                    R"("lanes":2,"width":10,"speedLimit":40,"points":[[0,0,0],[1,0,0]]}]})");
  EXPECT_NE(testing_support::contentErrorOf([&] {
              content::loadRoadNetwork(roads);
            }).find("roads[0].to: names no node (\"b\")"),
            std::string::npos);
  // A path that cannot be opened must produce a content error too, with its own wording apart from
  // a parse failure.
  EXPECT_NE(testing_support::contentErrorOf([&] {
              content::loadRoadNetwork("/nonexistent/roads.json");
            }).find("cannot be opened"),
            std::string::npos);
}

TEST(ContentTest, BusRoutesHaveStopsWhosePassengersNeverOutnumberTheSeated) {
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  // The first level in particular must have stops; the counts at the end would not notice if it
  // lost them.
  ASSERT_FALSE(list.levels[0].busStops.empty());
  int withStops = 0, restaurants = 0;
  for (const auto& l : list.levels) {
    if (l.busStops.empty()) continue;
    ++withStops;
    EXPECT_LE(l.busStops.size(), 4u) << "level " << l.index;
    // The bus starts empty, so nobody can leave at a level's first stop.
    int seated = 0;
    for (size_t i = 0; i < l.busStops.size(); ++i) {
      const auto& s = l.busStops[i];
      // Compared before seated is updated, so passengers boarding at this stop cannot be among
      // those leaving it. With 3 boarding, then 2 leaving and 1 boarding, 2 remain seated, and a
      // third stop with 3 leaving would fail.
      EXPECT_LE(s.leaving, seated) << "level " << l.index << " stop " << i;
      EXPECT_GT(s.leaving + s.boarding, 0) << "level " << l.index << " stop " << i;
      seated += s.boarding - s.leaving;
      restaurants += s.restaurant ? 1 : 0;
      // Away from the spawn and the destination.
      EXPECT_GT(distanceXZ(s.pose.position, l.instantiationPoint.position), 30.0f) << "level " << l.index;
      EXPECT_GT(distanceXZ(s.pose.position, l.destinationPoint.position), 30.0f) << "level " << l.index;
    }
  }
  // Guards the loop above, which skips levels without stops and would pass if none had any.
  EXPECT_GT(withStops, 15);
  EXPECT_GT(restaurants, 0);
}

TEST(ContentTest, StopErrorsNameTheFileTheRecordAndTheField) {
  // The closing brace is left off so that a busStops array can be appended to the same record;
  // freeRoam below closes it straight away and has no stops.
  const std::string head =
      R"({"index":0,"currentModeType":"Career","toLoadTraffic":true,"instantiationPoint":{"position":[0,0,0],"yaw":0},)"
      R"("destinationPoint":{"position":[0,0,9],"yaw":0},"checkpoints":[{"position":[0,0,5],"yaw":0,"speedLimit":40}])";
  const std::string freeRoam = head + "}";
  struct Case {
    std::string stop;
    std::string expected;
  };
  // The first case is refused for the sum of its counts, since 0 is allowed for each alone; the
  // others fail on a range, a type and a missing field.
  const Case cases[] = {
      {R"({"position":[0,0,3],"yaw":0,"leaving":0,"boarding":0})",
       "levels[0].busStops[0].boarding: a stop needs at least one passenger"},
      {R"({"position":[0,0,3],"yaw":0,"boarding":-1})", "levels[0].busStops[0].boarding: must be between 0 and 8"},
      {R"({"position":[0,0,3],"yaw":0,"leaving":"two","boarding":1})",
       "levels[0].busStops[0].leaving: must be a whole number"},
      {R"({"yaw":0,"boarding":1})", "levels[0].busStops[0].position: is missing"},
  };
  for (const auto& c : cases) {
    const std::string path = testing_support::writeContentFile(
        "stops.json", R"({"levels":[)" + head + R"(,"busStops":[)" + c.stop + R"(]}],"freeRoam":)" + freeRoam + "}");
    const std::string err = testing_support::contentErrorOf([&] { content::loadLevelList(path); });
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << "got: " << err;
  }
}

// A valid level list of one career level, edited by each case below.
nlohmann::json minimalLevelList() {
  const nlohmann::json level = nlohmann::json::parse(
      R"({"index":0,"currentModeType":"Career","toLoadTraffic":true,"instantiationPoint":{"position":[0,0,0],"yaw":0},)"
      R"("destinationPoint":{"position":[0,0,90],"yaw":0},"checkpoints":[{"position":[0,0,5],"yaw":0,"speedLimit":40}],)"
      R"("busStops":[{"position":[0,0,30],"yaw":0,"boarding":1}],"route":["a","b"]})");
  // The braces round level make a one-element array, while the outer name and value pairs make an
  // object. Free roam starts as a copy of the same level.
  nlohmann::json list = {{"levels", {level}}, {"freeRoam", level}};
  // Free roam is not part of the array, so it does not take a position there as its index: it gets
  // -1 and its own mode name.
  list["freeRoam"]["index"] = -1;
  list["freeRoam"]["currentModeType"] = "FreeRoam";
  return list;
}

TEST(LevelRecordTest, BadFieldsNameTheFileTheRecordAndTheField) {
  struct Case {
    std::function<void(nlohmann::json&)> edit;
    std::string expected;
  };
  // Each case makes one mistake and names the exact place it must be reported at. Unknown fields
  // are refused as well as bad values, so a misspelt optional setting such as usetimer cannot
  // silently fall back to its default.
  const Case cases[] = {
      {[](auto& j) { j = nlohmann::json::array(); }, "(top): must be an object"},
      {[](auto& j) { j["level"] = 1; }, ": level: is not a field of a level list"},
      {[](auto& j) { j["levels"][0]["usetimer"] = true; },
       "levels[0].usetimer: is not a field of a level (did you mean \"useTimer\"?)"},
      {[](auto& j) { j["levels"][0]["checkpoints"][0]["speed"] = 40; },
       "levels[0].checkpoints[0].speed: is not a field of a checkpoint"},
      {[](auto& j) { j["levels"][0]["busStops"][0]["passengers"] = 2; },
       "levels[0].busStops[0].passengers: is not a field of a bus stop"},
      {[](auto& j) { j["levels"][0]["instantiationPoint"]["pitch"] = 2; },
       "levels[0].instantiationPoint.pitch: is not a field of a pose"},
      {[](auto& j) { j["levels"][0].erase("toLoadTraffic"); }, "levels[0].toLoadTraffic: is missing"},
      {[](auto& j) { j["levels"][0]["destinationPoint"].erase("yaw"); }, "levels[0].destinationPoint.yaw: is missing"},
      {[](auto& j) { j["levels"][0]["useTimer"] = 1; }, "levels[0].useTimer: must be true or false"},
      {[](auto& j) { j["levels"][0]["MsgToShowAfterEngineStart"] = 5; },
       "levels[0].MsgToShowAfterEngineStart: must be a string"},
      {[](auto& j) { j["levels"][0]["hungerCalculatorCaller"] = "slow"; },
       "levels[0].hungerCalculatorCaller: must be a number"},
      {[](auto& j) { j["levels"][0]["setFuelAtStartValue"] = 1.5; },
       "levels[0].setFuelAtStartValue: must be between 0 and 1"},
      {[](auto& j) { j["levels"][0]["route"][1] = 7; }, "levels[0].route[1]: must be a string"},
      {[](auto& j) { j["levels"][0]["currentModeType"] = "Carreer"; },
       "levels[0].currentModeType: is not a mode name (\"Carreer\")"},
      {[](auto& j) { j["levels"][0]["startingCamera"] = true; },
       "levels[0].startingCameraPosition: is missing (the level has a starting camera)"},
      {[](auto& j) { j["levels"][0]["checkpoints"] = nlohmann::json::array(); },
       "levels[0].checkpoints: a career level needs at least one checkpoint"},
      {[](auto& j) { j["levels"][0]["index"] = 3; }, "levels[0].index: must equal the record's position 0 (is 3)"},
      {[](auto& j) { j["freeRoam"]["levelTime"] = 2.5; }, "freeRoam.levelTime: must be a whole number"},
      {[](auto& j) {
         // Both edits are needed: the base level has toLoadTraffic true, and it is the combination
         // of damage on and traffic off that is refused.
         j["levels"][0]["trafficDamage"] = true;
         j["levels"][0]["toLoadTraffic"] = false;
       },
       "levels[0].trafficDamage: needs toLoadTraffic"},
      {[](auto& j) { j["levels"][0]["trafficDamage"] = "yes"; }, "levels[0].trafficDamage: must be true or false"},
  };
  for (const auto& c : cases) {
    // A fresh document for each case, so one case's mistake cannot cause the next one's error.
    nlohmann::json doc = minimalLevelList();
    c.edit(doc);
    const std::string path = testing_support::writeContentFile("broken-levels.json", doc.dump());
    const std::string err = testing_support::contentErrorOf([&] { content::loadLevelList(path); });
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // message begins with the path, which is stricter than finding it somewhere.
    EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\", got: " << err;
  }
  // The unedited list has to load; otherwise the cases above might be failing because of the base
  // document and not their own edit.
  EXPECT_EQ(testing_support::contentErrorOf([&] {
              content::loadLevelList(testing_support::writeContentFile("good-levels.json", minimalLevelList().dump()));
            }),
            "");
}

TEST(LevelRecordTest, AbsentSettingsKeepTheirDefaultsAndPresentOnesFillTheirOwnMember) {
  const std::string minimal = testing_support::writeContentFile("minimal-levels.json", minimalLevelList().dump());
  content::LevelSettings defaults;
  // This setting has no default to fall back on in a file, since leaving it out is an error, so
  // the expected value is set to match the minimal level.
  defaults.toLoadTraffic = true;
  // The cast views the record as its settings part, so the comparison leaves out what a record
  // adds to it, such as its route and stops.
  EXPECT_EQ(static_cast<const content::LevelSettings&>(content::loadLevelList(minimal).levels[0]), defaults);

  // Every setting away from its default, each to a value of its own.
  nlohmann::json doc = minimalLevelList();
  // update replaces or adds the keys given here and keeps the rest of the level. With
  // toLoadTraffic turned off, trafficDamage could not be turned on as well, so it is left alone.
  doc["levels"][0].update(nlohmann::json::parse(
      R"({"toLoadTraffic":false,"toShowAds":false,"hitsAllowed":3,"startingCamera":true,)"
      R"("startingCameraPosition":{"position":[1,2,3],"yaw":45},"MsgToShowAfterEngineStart":"Go",)"
      R"("myStartingPoints":700,"hungerCalculatorCaller":2.5,"useTimer":true,"levelTime":90,"isKidsLevel":true,)"
      R"("setFuelAtStart":true,"setFuelAtStartValue":0.6,"isHighway":true,"isHillStation":true,)"
      R"("isFireTruckLevel":true,"instanBoadAtStart":true,"routeLength":321})"));
  // Copied out of the list, because the loaded list is a temporary that is gone after this
  // statement.
  const content::LevelRecord r =
      content::loadLevelList(testing_support::writeContentFile("full-levels.json", doc.dump())).levels[0];
  // Filled member by member, so a value read into the wrong member shows up as a difference from
  // the loaded record.
  content::LevelSettings expected;
  expected.toLoadTraffic = false;
  expected.toShowAds = false;
  expected.hitsAllowed = 3;
  expected.startingCamera = true;
  expected.MsgToShowAfterEngineStart = "Go";
  expected.myStartingPoints = 700;
  expected.hungerCalculatorCaller = 2.5f;
  expected.useTimer = true;
  expected.levelTime = 90;
  expected.isKidsLevel = true;
  expected.setFuelAtStart = true;
  expected.setFuelAtStartValue = 0.6f;
  expected.isHighway = true;
  expected.isHillStation = true;
  expected.isFireTruckLevel = true;
  expected.instanBoadAtStart = true;
  EXPECT_EQ(static_cast<const content::LevelSettings&>(r), expected);
  // The camera pose, the route length, the route and the stops are not set in expected, so they
  // are compared one by one.
  EXPECT_EQ(r.startingCameraPosition.position, (std::array<float, 3>{1, 2, 3}));
  EXPECT_FLOAT_EQ(r.startingCameraPosition.yaw, 45.0f);
  EXPECT_FLOAT_EQ(r.routeLength, 321.0f);
  EXPECT_EQ(r.route, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(r.busStops.size(), 1u);
  EXPECT_EQ(r.busStops[0].pose.position, (std::array<float, 3>{0, 0, 30}));
  EXPECT_EQ(r.busStops[0].leaving, 0) << "an absent count is zero";
  EXPECT_EQ(r.busStops[0].boarding, 1);
  EXPECT_FALSE(r.busStops[0].restaurant);
}

} // namespace

#include "content/world_geometry.h"

namespace {

TEST(WorldGeometryTest, TerrainCarriesRaisedRoadsAndDipsUnderWater) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const content::Road* hill = nullptr;
  // There is no break, so the last hill road whose end is higher than 30 is the one used.
  for (const auto& r : net.roads)
    if (r.kind == content::RoadKind::Hill && r.points.back()[1] > 30) hill = &r;
  // Must stop the test here, as the pointer is dereferenced on the next line.
  ASSERT_NE(hill, nullptr);
  const auto& top = hill->points.back();
  // Just under the road surface on the road, falling away beside it.
  EXPECT_NEAR(content::terrainHeight(net, top[0], top[2]), top[1] - 0.05f, 0.2f);
  // Moves 80 sideways in x, well off the road, where the ground must have dropped by more than 10;
  // terrain that stayed at road height would fail.
  EXPECT_LT(content::terrainHeight(net, top[0] + 80, top[2]), top[1] - 10);
  EXPECT_FLOAT_EQ(content::terrainHeight(net, 60, 60), 0.0f) << "the city is flat";
  for (const auto& a : net.areas) {
    if (a.kind == "water") {
      // At its centre a water area's bed must lie more than 1 below the surface, so the terrain
      // cannot show through the water.
      EXPECT_LT(content::terrainHeight(net, a.center[0], a.center[2]), net.waterLevel - 1);
    }
  }
}

TEST(WorldGeometryTest, MeshesAreWellFormedAndFaceUp) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto w = content::buildWorldGeometry(net);
  for (const content::MeshPart* part : {&w.roads, &w.markings, &w.pavements, &w.terrain, &w.water}) {
    // An empty part would pass the loops below without checking anything.
    ASSERT_GT(part->triangleCount(), 0u);
    ASSERT_EQ(part->positions.size(), part->normals.size());
    ASSERT_EQ(part->indices.size() % 3, 0u);
    for (size_t t = 0; t < part->indices.size(); t += 3) {
      // Stops the test before a bad index is used to read positions below.
      for (int k = 0; k < 3; ++k) ASSERT_LT(part->indices[t + k], part->positions.size());
      const auto& a = part->positions[part->indices[t]];
      const auto& b = part->positions[part->indices[t + 1]];
      const auto& c = part->positions[part->indices[t + 2]];
      // The edges from a to b and from a to c, seen from above. With b one unit along z and c one
      // unit along x the result is 1 * 1 - 0 * 0 = 1, facing up; swapping b and c gives -1. The
      // small negative tolerance also lets triangles with no area from above pass.
      const float ux = b[0] - a[0], uz = b[2] - a[2], vx = c[0] - a[0], vz = c[2] - a[2];
      // The y of cross(b - a, c - a): every surface of the world faces up.
      EXPECT_GE(uz * vx - ux * vz, -1e-3f) << "triangle " << t / 3;
    }
  }
}

} // namespace
