// The parking lots and their levels: every parking level plays in a lot of its own, starts and
// ends inside it, allows fewer chances as the mode goes on, and the lots file's errors name the
// file, the record and the field.

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/parking_lots.h"
#include "support/content_files.h"

namespace {

bool inside(const content::ParkingLot& lot, const std::array<float, 3>& p) {
  // The lot's floor reaches five metres beyond its size all round.
  return std::fabs(p[0] - lot.center[0]) <= lot.size[0] / 2 + 5 &&
         std::fabs(p[2] - lot.center[2]) <= lot.size[1] / 2 + 5;
}

TEST(ParkingLotsTest, EveryParkingLevelPlaysInsideALotOfItsOwnWithFewerChancesAsItGoesOn) {
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  const auto lots = content::loadParkingLots();
  std::map<int, const content::ParkingLot*> byLevel;
  for (const auto& lot : lots.lots) {
    EXPECT_TRUE(byLevel.emplace(lot.level, &lot).second) << "two lots for level " << lot.level;
  }
  std::map<std::string, int> perMode, lastHits;
  for (const auto& l : list.levels) {
    if (l.modeName != "EasyParking" && l.modeName != "HardParking") continue;
    SCOPED_TRACE("level " + std::to_string(l.index));
    ++perMode[l.modeName];
    const auto it = byLevel.find(l.index);
    ASSERT_NE(it, byLevel.end()) << "no lot";
    EXPECT_TRUE(inside(*it->second, l.instantiationPoint.position)) << "the start";
    EXPECT_TRUE(inside(*it->second, l.destinationPoint.position)) << "the spot";
    EXPECT_FALSE(l.toLoadTraffic) << "the lots have no city traffic";
    EXPECT_GT(l.hitsAllowed, 0);
    if (lastHits.count(l.modeName)) {
      EXPECT_LE(l.hitsAllowed, lastHits[l.modeName]);
    }
    lastHits[l.modeName] = l.hitsAllowed;
    EXPECT_FALSE(it->second->items.empty());
  }
  EXPECT_GE(perMode["EasyParking"], 10);
  EXPECT_GE(perMode["HardParking"], 10);
  // Among them a multi-storey lot and spots that want the vehicle reversed in.
  bool decks = false, reversed = false;
  for (const auto& lot : lots.lots) {
    decks = decks || !lot.decks.empty();
    reversed = reversed || lot.reverseIn;
  }
  EXPECT_TRUE(decks);
  EXPECT_TRUE(reversed);
}

TEST(ParkingLotsTest, ErrorsNameTheFileTheRecordAndTheField) {
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"lots": [{"id": "a", "center": [0, 0, 0], "size": [10, 10], "items": [{"kind": "tree", "position": [0, 0, 0]}]}]})",
       "lots.json: lots[0].items[0].kind: must be one of cone, barrier, car, kerb, wall (is \"tree\")"},
      {R"({"lots": [{"id": "a", "center": [0, 0, 0], "size": [10, 0]}]})",
       "lots.json: lots[0].size: both sides must be > 0"},
      {R"({"lots": [{"id": "a", "center": [0, 0, 0], "size": [10, 10], "items": [{"kind": "kerb", "position": [0, 0, 0], "length": -2}]}]})",
       "lots.json: lots[0].items[0].length"},
      {R"({"lots": [{"center": [0, 0, 0], "size": [10, 10]}]})", "lots.json: lots[0].id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const std::string path = testing_support::writeContentFile("parking_lots.json", c.json);
    const std::string error = testing_support::contentErrorOf([&] { content::readParkingLots(path, "lots.json"); });
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

} // namespace
