// The fuel stations and fire stops files: the shipped ones load, and each kind of mistake fails
// naming the file, the record and the field.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "content/json_reader.h"
#include "content/roadside_placements.h"

namespace {

// Fire stops and hydrants are read from the same file by two loaders, and both lists must hold
// something.
TEST(RoadsidePlacementsTest, TheShippedFilesLoad) {
  const auto stations = content::loadFuelStations(content::contentPath("world/fuel_stations.json"));
  ASSERT_FALSE(stations.empty());
  bool roadside = false, onALevel = false;
  // The condition picks which flag to set. A negative level marks a station that belongs to no
  // level, and the shipped file must have stations of both kinds.
  for (const auto& s : stations) (s.level < 0 ? roadside : onALevel) = true;
  EXPECT_TRUE(roadside);
  EXPECT_TRUE(onALevel);
  const auto fires = content::loadFireStops(content::contentPath("world/fire_stops.json"));
  ASSERT_FALSE(fires.empty());
  ASSERT_FALSE(content::loadHydrants(content::contentPath("world/fire_stops.json")).empty());
  for (const auto& f : fires) EXPECT_GE(f.level, 0) << f.id;
}

// Runs the parser on text directly, so "f.json" is just the name to be quoted in the errors and no
// such file is needed.
TEST(RoadsidePlacementsTest, MistakesNameTheFileRecordAndField) {
  struct Case {
    const char* text;
    bool levelRequired;
    std::string expected;
  };
  // A missing level passes or fails by the flag: the same record without one is an error in the
  // row with true. A written level of -2 is refused even where the level is optional. The last row
  // is cut off in mid-record, and there the file name alone is compared.
  const std::vector<Case> cases = {
      {R"({"other": []})", false, "f.json: list: is missing"},
      {R"({"list": [{"position": [0, 0, 0]}]})", false, "f.json: list[0].id: is missing"},
      {R"({"list": [{"id": "", "position": [0, 0, 0]}]})", false, "f.json: list[0].id: must not be empty"},
      {R"({"list": [{"id": "a", "position": [0, 0, 0]}, {"id": "a", "position": [1, 0, 0]}]})", false,
       "f.json: list[1].id: \"a\" is used by another record"},
      {R"({"list": [{"id": "a", "position": [0, 0]}]})", false, "f.json: list[0].position: must be an array"},
      {R"({"list": [{"id": "a", "position": [0, 0, 1e9]}]})", false, "f.json: list[0].position: must lie within"},
      {R"({"list": [{"id": "a", "position": [0, 0, 0], "yaw": 400}]})", false, "f.json: list[0].yaw: must be"},
      {R"({"list": [{"id": "a", "position": [0, 0, 0], "level": -2}]})", false, "f.json: list[0].level: must be"},
      {R"({"list": [{"id": "a", "position": [0, 0, 0]}]})", true, "f.json: list[0].level: is missing"},
      {R"({"list": [{"id": "a", "position": [0, 0, 0)", false, "f.json: "},
  };
  for (const Case& c : cases) {
    try {
      content::parseRoadsidePlacements(c.text, "f.json", "list", c.levelRequired);
      // Reached when the parser accepts the text. It does not end the test, so the remaining rows
      // still run.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const content::ContentError& e) {
      // The message must begin with the expected text, so a right path after a wrong file name
      // does not pass.
      EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what() << "\n  expected: " << c.expected;
    }
  }
}

// Record a leaves both fields out and reads as level -1 and yaw 0; record b shows that a negative
// yaw and a given level come through unchanged.
TEST(RoadsidePlacementsTest, YawAndLevelAreOptionalForStations) {
  const auto s = content::parseRoadsidePlacements(
      R"({"list": [{"id": "a", "position": [1, 2, 3]}, {"id": "b", "position": [0, 0, 0], "yaw": -90, "level": 4}]})",
      "f.json", "list", false);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].level, -1);
  EXPECT_FLOAT_EQ(s[0].yaw, 0.0f);
  EXPECT_FLOAT_EQ(s[0].position[2], 3.0f);
  EXPECT_EQ(s[1].level, 4);
  EXPECT_FLOAT_EQ(s[1].yaw, -90.0f);
}

} // namespace
