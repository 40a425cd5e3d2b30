// The crossings file: the shipped one loads, and each kind of mistake fails naming the file,
// the record and the field.

#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "content/crossings.h"
#include "content/json_reader.h"

namespace {

// Holds only the required fields. The error cases edit it by searching for exact pieces of this
// text, so a change in its spacing or values must be carried over to them.
const char* kGood = R"({"id": "line", "kind": "railway", "position": [1, 0, 2], "roadYaw": 90, "levels": [3]})";

// The text goes in unchanged, so two records joined by a comma work as well as one.
std::string withRecord(const std::string& record) { return R"({"crossings": [)" + record + "]}"; }

TEST(CrossingsContent, AMinimalRecordTakesTheDefaults) {
  const auto list = content::parseCrossings(withRecord(kGood), "crossings.json");
  ASSERT_EQ(list.size(), 1u);
  const content::CrossingRecord& r = list[0];
  EXPECT_EQ(r.kind, content::CrossingKind::Railway);
  EXPECT_EQ(r.levels, std::vector<int>{3});
  EXPECT_FLOAT_EQ(r.roadYaw, 90.0f);
  // The defaults must satisfy the loader's own rules: the approach reaches beyond the stop line,
  // and the repeat time is longer than one whole closing.
  EXPECT_GT(r.approach, r.stopLine);
  EXPECT_GT(r.repeatSeconds, r.timings.total());
}

TEST(CrossingsContent, TheShippedFileLoadsBothKinds) {
  const auto list = content::loadCrossings(content::contentPath("world/crossings.json"));
  // Each flag is set by any record of its kind, so the order and number of the records do not
  // matter.
  bool railway = false, bridge = false;
  for (const auto& r : list) {
    railway |= r.kind == content::CrossingKind::Railway;
    bridge |= r.kind == content::CrossingKind::Drawbridge;
  }
  EXPECT_TRUE(railway);
  EXPECT_TRUE(bridge);
}

struct BadCase {
  const char* name;
  std::string text;
  const char* mentions; // the place and the reason the message must name
};
// GoogleTest finds this through the type's namespace, so it has to stay beside BadCase; failures
// then show the case's name instead of the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CrossingsContentErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(CrossingsContentErrors, NameTheFileTheRecordAndTheField) {
  const BadCase& k = GetParam();
  try {
    content::parseCrossings(k.text, "world/crossings.json");
    // Reached only when the bad text was accepted. An exception of another type is not caught here
    // and GoogleTest reports it as a failure.
    FAIL() << "accepted: " << k.text;
  } catch (const content::ContentError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("world/crossings.json: "), std::string::npos) << what;
    EXPECT_NE(what.find(k.mentions), std::string::npos) << what;
  }
}

// Changes the first match only. If from is not in kGood, replace throws out_of_range, so an
// outdated case cannot pass on an unedited record.
std::string replaced(const std::string& from, const std::string& to) {
  std::string s = kGood;
  s.replace(s.find(from), from.size(), to);
  return withRecord(s);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, CrossingsContentErrors,
    ::testing::Values(
        BadCase{"NoList", "{}", "crossings"}, BadCase{"NotJson", "{\"crossings\": [", "world/crossings.json"},
        BadCase{"UnknownKind", replaced("\"railway\"", "\"ferry\""),
                "crossings[0].kind: must be \"railway\" or \"drawbridge\""},
        BadCase{"EmptyId", replaced("\"line\"", "\"\""), "crossings[0].id: must not be empty"},
        BadCase{"NoLevels", replaced("[3]", "[]"), "crossings[0].levels: must name at least one level"},
        BadCase{"LevelTwice", replaced("[3]", "[3, 3]"), "crossings[0].levels[1]: level 3 is listed twice"},
        BadCase{"NegativeLevel", replaced("[3]", "[-1]"), "crossings[0].levels[0]"},
        BadCase{"PositionOutOfTheWorld", replaced("[1, 0, 2]", "[1e9, 0, 2]"),
                "crossings[0].position: must lie within the world"},
        BadCase{"PositionNotThree", replaced("[1, 0, 2]", "[1, 0]"), "crossings[0].position"},
        BadCase{"NoYaw", replaced(", \"roadYaw\": 90", ""), "crossings[0]"},
        BadCase{"ApproachInsideTheStopLine", replaced("\"levels\"", "\"approach\": 12, \"stopLine\": 15, \"levels\""),
                "crossings[0].approach: must reach further than the stop line"},
        BadCase{"RepeatShorterThanAClosing", replaced("\"levels\"", "\"repeatSeconds\": 10, \"levels\""),
                "crossings[0].repeatSeconds: must be longer than one closing (20.0 s)"},
        BadCase{"ZeroPassage", replaced("\"levels\"", "\"passSeconds\": 0, \"levels\""), "crossings[0].passSeconds"},
        BadCase{"SameIdTwice", withRecord(std::string(kGood) + ", " + kGood),
                "crossings[1].id: \"line\" is used by another crossing"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
