// The rule zone file: its records read, each mistake named by file, record and field, the
// zones checked against the levels they are judged on, and the indicator zones found before
// the turns of the bus routes.

#include <gtest/gtest.h>
#include <string>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "driving/rule_zones/rule_zone_records.h"

namespace {

using rule_zones::RuleZoneFile;

const char* kFile = "rule_zones.json";

std::string zoneFile(const std::string& zone) { return "{\"zones\": [" + zone + "]}"; }

// A valid no-entry zone on level 1's avenue, with `extra` fields appended.
std::string noEntry(const std::string& extra = "", const std::string& levels = "[1]") {
  return R"({"id": "a", "kind": "noEntry", "levels": )" + levels +
         R"(, "position": [0, 0, 112], "yaw": 180, "length": 100)" + extra + "}";
}

struct BadCase {
  const char* name;
  std::string text;
  const char* message; // the part of the error naming the record and field
};

class RuleZoneFileErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(RuleZoneFileErrors, NameTheFileTheRecordAndTheField) {
  try {
    rule_zones::parseRuleZones(GetParam().text, kFile);
    FAIL() << "accepted";
  } catch (const content::ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(kFile), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, RuleZoneFileErrors,
    ::testing::Values(
        BadCase{"UnknownKind", zoneFile(R"({"id": "a", "kind": "noParking", "levels": [1], "position": [0, 0, 0],
                "yaw": 0, "length": 10})"),
                "zones[0].kind"},
        BadCase{"NoLevels", zoneFile(noEntry("", "[]")), "zones[0].levels"},
        BadCase{"LevelTwice", zoneFile(noEntry("", "[1, 1]")), "zones[0].levels[1]"},
        BadCase{"MissingLength", zoneFile(R"({"id": "a", "kind": "noEntry", "levels": [1], "position": [0, 0, 0],
                "yaw": 0})"),
                "zones[0].length"},
        BadCase{"LengthOutOfRange", zoneFile(R"({"id": "a", "kind": "noEntry", "levels": [1], "position": [0, 0, 0],
                "yaw": 0, "length": 0})"),
                "zones[0].length"},
        BadCase{"UnknownField", zoneFile(noEntry(R"(, "speed": 3)")), "zones[0].speed"},
        BadCase{"IndicatorWithoutSide", zoneFile(R"({"id": "a", "kind": "indicator", "levels": [1],
                "position": [0, 0, 0], "yaw": 0, "length": 10})"),
                "zones[0].indicate"},
        BadCase{"BadSide", zoneFile(R"({"id": "a", "kind": "indicator", "levels": [1], "position": [0, 0, 0],
                "yaw": 0, "length": 10, "indicate": "up"})"),
                "zones[0].indicate"},
        BadCase{"SideOnAnotherKind", zoneFile(noEntry(R"(, "indicate": "left")")), "zones[0].indicate"},
        BadCase{"GiveWayWithoutWatch", zoneFile(R"({"id": "a", "kind": "giveWay", "levels": [1],
                "position": [0, 0, 0], "yaw": 0, "length": 10})"),
                "zones[0].watch"},
        BadCase{"TunnelOnAnotherKind", zoneFile(noEntry(R"(, "tunnel": true)")), "zones[0].tunnel"},
        BadCase{"SameId", zoneFile(noEntry() + "," + noEntry()), "zones[1].id"},
        BadCase{"TurnsEndPastTheirStart", R"({"zones": [], "turnIndicators": {"before": 10, "until": 20}})",
                "turnIndicators.until"},
        BadCase{"UnknownTopLevelKey", R"({"zones": [], "signs": []})", "signs"},
        BadCase{"NotJson", "{\"zones\": [", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class RuleZoneLevels : public ::testing::Test {
protected:
  content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
  void check(const std::string& text) {
    rule_zones::checkRuleZones(rule_zones::parseRuleZones(text, kFile), list, net, kFile);
  }
};

struct LevelCase {
  const char* name;
  std::string levels;
  const char* message; // empty: accepted
};

class RuleZoneLevelChecks : public RuleZoneLevels, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(RuleZoneLevelChecks, AZoneIsJudgedOnlyWhereItsLevelDrivesPastIt) {
  const std::string text = zoneFile(noEntry("", GetParam().levels));
  if (!*GetParam().message) {
    EXPECT_NO_THROW(check(text));
    return;
  }
  try {
    check(text);
    FAIL() << "accepted";
  } catch (const content::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, RuleZoneLevelChecks,
                         ::testing::Values(LevelCase{"OnTheRoute", "[1, 2]", ""},
                                           // Level 0 runs along the road south of this street's end.
                                           LevelCase{"OffTheRoute", "[1, 0]",
                                                     "zones[0].levels[1]: the zone's position is not on the route"},
                                           LevelCase{"BoatLevel", "[9]", "zones[0].levels[0]: level 9 is a boat level"},
                                           LevelCase{"NoSuchLevel", "[999]", "level 999 is not a level of the list"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuleZoneLevels, TheGameFileIsValid) {
  const std::string path = content::contentPath("world/rule_zones.json");
  const RuleZoneFile file = rule_zones::loadRuleZones(path);
  EXPECT_NO_THROW(rule_zones::checkRuleZones(file, list, net, path));
}

TEST_F(RuleZoneLevels, EveryJunctionTurnOfABusRouteGetsAnIndicatorZoneOfItsSide) {
  rule_zones::TurnIndicatorSettings s;
  s.enabled = true;
  const auto zones = rule_zones::turnIndicatorZones(s, list, net);
  // Level 2 drives east, turns north at c-1_-1 (a left turn), then east at c-1_1 (a right turn).
  auto find = [&](const std::string& id) -> const rule_zones::RuleZoneRecord* {
    for (const auto& z : zones)
      if (z.id == id) return &z;
    return nullptr;
  };
  const auto* left = find("turn-2-c-1_-1");
  const auto* right = find("turn-2-c-1_1");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->indicate, -1);
  EXPECT_EQ(right->indicate, 1);
  // The left turn's zone lies on the eastbound lane, ending `until` metres before the junction.
  EXPECT_NEAR(left->position[0] + left->length, -120.0f - s.until, 0.01f);
  EXPECT_NEAR(left->position[2], -120.0f - 2.5f, 0.6f);
  // Straight on at c-1_0 is no turn; boats and fire trucks get none.
  EXPECT_EQ(find("turn-2-c-1_0"), nullptr);
  for (const auto& z : zones)
    for (int level : z.levels) {
      const auto kind = rule_zones::levelKind(list.levels[static_cast<size_t>(level)]);
      EXPECT_EQ(kind, rule_zones::LevelKind::Bus) << z.id;
    }
  // Every zone is on its own level's route.
  RuleZoneFile derived;
  derived.zones = zones;
  EXPECT_NO_THROW(rule_zones::checkRuleZones(derived, list, net, kFile));
}

} // namespace
