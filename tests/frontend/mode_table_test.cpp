/*
 * Checks how a JSON table of game modes is turned into modes with their level buttons, and how a
 * bad table is refused. One test loads the game's own table; the others pass text through read,
 * which writes it to a file and parses it against short fixed lists of mode and environment names.
 * The error tests put a spoiled entry behind a good career entry, or switch the career off, and
 * look for fragments of the resulting message.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "content/mode_table.h"
#include "scenes/prefabs/mode_table_names.h"
#include "support/content_files.h"

namespace {

// The reader is handed the names it may accept, so these tests do not depend on the game's own
// lists; Rally and Moon are refused because they are not here.
const std::vector<std::string> kModes = {"Career", "EasyParking", "InfiniteDrive"};
const std::vector<std::string> kEnvironments = {"Desert", "Snow"};

// The second argument is the name that errors must carry, whatever the written file is called.
content::ModeTable read(const std::string& text) {
  return content::readModeTable(testing_support::writeContentFile("modes.json", text), "frontend/modes.json", kModes,
                                kEnvironments);
}

// Takes levels 0, 1 and 2 and the place modes[0], so an entry added after it is reported as
// modes[1] and must use other level numbers.
const char* kCareer =
    R"({"mode": "Career", "enabled": true, "firstLevel": 0, "unlockLevel": 0, "levels": {"first": 0, "count": 3}})";

TEST(ModeTable, TheGameTableSwitchesOnTheCareerAndBothParkingModesWithTheirLevels) {
  const content::ModeTable table = scenes::loadGameModeTable();
  const auto on = table.enabledModes();
  ASSERT_EQ(on.size(), 3u);
  const content::ModeEntry& career = *on[0];
  EXPECT_EQ(career.mode, "Career");
  ASSERT_EQ(career.levels.size(), 40u);
  for (std::size_t i = 0; i < career.levels.size(); ++i) EXPECT_EQ(career.levels[i].number, static_cast<int>(i));
  // The parking modes follow with ten levels each, numbered on from the career's, each mode
  // opening one level at a time from its first.
  int next = static_cast<int>(career.levels.size());
  // next runs on across both modes: the career's 40 levels are 0 to 39, so EasyParking must hold
  // 40 to 49 and HardParking 50 to 59.
  for (const char* mode : {"EasyParking", "HardParking"}) {
    const content::ModeEntry* m = nullptr;
    for (const content::ModeEntry* e : on)
      if (e->mode == mode) m = e;
    ASSERT_NE(m, nullptr) << mode;
    ASSERT_EQ(m->levels.size(), 10u) << mode;
    EXPECT_EQ(m->firstLevel, next) << mode;
    EXPECT_FALSE(m->unlockAll) << mode;
    EXPECT_GT(m->unlockLevel, 0) << mode;
    for (const auto& l : m->levels) EXPECT_EQ(l.number, next++) << mode;
  }
  EXPECT_EQ(table.modes.size(), 7u) << "every mode keeps its entry, switched off until its play is built";
}

TEST(ModeTable, ListsAndRunsOfLevelsAreRead) {
  // The career gives its levels as a run, first 0 and count 3, and the second mode as an explicit
  // list, so one table covers both forms.
  const content::ModeTable t = read(std::string(R"({"modes": [)") + kCareer + R"(,
    {"mode": "InfiniteDrive", "enabled": false, "firstLevel": 10, "unlockLevel": 2, "unlockAll": true,
     "lockText": "Clear level 2", "levels": [{"number": 10, "environment": "Snow", "text": "SNOW", "alwaysUnlocked": true}]}]})");
  ASSERT_EQ(t.modes.size(), 2u);
  EXPECT_EQ(t.modes[0].levels.size(), 3u);
  EXPECT_EQ(t.modes[0].levels[2].number, 2);
  const content::ModeEntry& inf = t.modes[1];
  EXPECT_TRUE(inf.unlockAll);
  EXPECT_EQ(inf.lockText, "Clear level 2");
  EXPECT_EQ(inf.levels[0].environment, "Snow");
  EXPECT_EQ(inf.levels[0].text, "SNOW");
  EXPECT_TRUE(inf.levels[0].alwaysUnlocked);
  EXPECT_EQ(t.enabledModes().size(), 1u);
}

// Each added entry has one fault, so the message can be put down to it. A firstLevel of 9 fails
// because a run of two from 5 holds levels 5 and 6, and a run from 2 collides with the last of the
// career's levels 0 to 2.
TEST(ModeTable, BadEntriesNameTheFileTheRecordAndTheField) {
  struct Case {
    std::string modes; // the entries after the career's
    std::string message;
  } cases[] = {
      {R"({"mode": "Rally", "enabled": false, "firstLevel": 5, "unlockLevel": 1, "levels": {"first": 5, "count": 1}})",
       "modes[1].mode: \"Rally\" is not a mode"},
      {R"({"mode": "EasyParking", "enabled": false, "firstLevel": 5, "unlockLevel": -1, "levels": {"first": 5, "count": 1}})",
       "modes[1].unlockLevel"},
      {R"({"mode": "EasyParking", "enabled": false, "firstLevel": 9, "unlockLevel": 1, "levels": {"first": 5, "count": 2}})",
       "modes[1].firstLevel: must be the number of one of the mode's level buttons"},
      {R"({"mode": "EasyParking", "enabled": false, "firstLevel": 2, "unlockLevel": 1, "levels": {"first": 2, "count": 2}})",
       "level 2 is already listed at modes[0].levels[2]"},
      {R"({"mode": "Career", "enabled": false, "firstLevel": 5, "unlockLevel": 1, "levels": {"first": 5, "count": 1}})",
       "modes[1].mode: \"Career\" is listed twice"},
      {R"({"mode": "EasyParking", "enabled": false, "firstLevel": 5, "unlockLevel": 1, "levels": [{"number": 5, "environment": "Moon"}]})",
       "modes[1].levels[0].environment: \"Moon\" is not a track environment"},
      {R"({"mode": "EasyParking", "enabled": false, "firstLevel": 5, "unlockLevel": 1, "levels": {"first": 5, "count": 1}, "colour": 1})",
       "modes[1].colour"},
      {R"({"mode": "EasyParking", "firstLevel": 5, "unlockLevel": 1, "levels": {"first": 5, "count": 1}})",
       "modes[1].enabled"},
      {R"({"mode": "EasyParking", "enabled": false, "firstLevel": 5, "unlockLevel": 1, "levels": []})",
       "modes[1].levels: must hold at least one level button"},
  };
  for (const Case& c : cases) {
    const std::string error = testing_support::contentErrorOf(
        [&] { read(std::string(R"({"modes": [)") + kCareer + ",\n" + c.modes + "]}"); });
    EXPECT_NE(error.find("frontend/modes.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << "wanted: " << c.message << "\n got: " << error;
  }
}

TEST(ModeTable, ATableWithNoModeSwitchedOnIsRefused) {
  const std::string error = testing_support::contentErrorOf([] {
    // The entry is valid in its other fields, so the refusal comes from having no enabled mode.
    read(
        R"({"modes": [{"mode": "Career", "enabled": false, "firstLevel": 0, "unlockLevel": 0, "levels": {"first": 0, "count": 1}}]})");
  });
  EXPECT_NE(error.find("modes: must switch on at least one mode"), std::string::npos) << error;
}

} // namespace
