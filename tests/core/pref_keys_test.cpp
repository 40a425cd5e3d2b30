// Key formation and the names of the shared enums.

#include <gtest/gtest.h>

#include "core/pref_keys.h"

namespace {

// Compares the keys that PrefKeys builds, and the text forms of the shared enums, with literal
// strings. Saved values are found by this exact text, so one changed letter, space or number
// format would make existing progress read as absent. The key tests cover the patterns and the
// garage lock table. The enum tests turn values into names with EnumName and back with ParseEnum,
// and no store is opened.
TEST(PrefKeys, PatternsTakeDecimalNumbersAndEnumNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {PrefKeys::LevelUnlocked(0), "Level_0_Unlocked"},
      {PrefKeys::LevelUnlocked(120), "Level_120_Unlocked"},
      {PrefKeys::LevelCompleted(9), "Level_9_Completed"},
      {PrefKeys::ModeUnlocked(5), "Mode_5_Unlocked"},
      {PrefKeys::ModeLevels(ModeType::Career), "Career-Levels"},
      {PrefKeys::ModeLevels(ModeType::EasyParking), "EasyParking-Levels"},
      {PrefKeys::ModeLevels(ModeType::StuntMode), "StuntMode-Levels"},
      {PrefKeys::VehicleOwned(3), "Vehicle 3"},
      {PrefKeys::Garage(3, PrefKeys::kRims), "Vehicle3Rims"},
      {PrefKeys::Garage(12, PrefKeys::kPlateText), "Vehicle12PlateText"},
      {PrefKeys::GarageLock(3, "SpoilerLocks", 12), "Vehicle3SpoilerLocks12"},
      {PrefKeys::GarageLock(0, PrefKeys::kGarageLocks[0].name, 1), "Vehicle0BodyColourLock1"},
      {PrefKeys::AdCall(AdType::Interstitial), "AdCall_Interstitial"},
      {PrefKeys::AdCompleteCall(AdType::Reward), "AdCompleteCall_Reward"},
      {PrefKeys::AdCall(AdType::MREC), "AdCall_MREC"},
      {PrefKeys::MissionOWCompleted(4), "MissionOWCompleted_4"},
      {PrefKeys::MaxSpeed(2), "MaxSpeed_2"},
      {PrefKeys::MaxSpeedCompleted(2), "MaxSpeedCompleted_2"},
      {PrefKeys::TreasureCompleted(11), "TreasureCompleted_11"},
      {PrefKeys::HighScore("ZigZagRunner"), "ZigZagRunner_HighScore"},
      {PrefKeys::FormatKey("Level_{0}_Unlocked", -1), "Level_-1_Unlocked"},
      {PrefKeys::FormatKey("{0}-{0}", "A"), "A-A"},
      {PrefKeys::FormatKey("NoMarker", 3), "NoMarker"},
      {PrefKeys::FormatKey("{1}_{0}", 3), "{1}_3"},
  };
  // FormatKey fills in {0} wherever it occurs and leaves other text alone: "{0}-{0}" with "A"
  // gives "A-A", while "{1}_{0}" with 3 gives "{1}_3".
  for (const auto& [formed, expected] : cases) EXPECT_EQ(formed, expected);
}

TEST(PrefKeys, GarageLockKindsKeepTheirSpellingAndCounts) {
  // Row order counts too: the loop compares by index, and the key test above takes entry 0 to be
  // BodyColourLock.
  const std::vector<std::pair<std::string, int>> expected = {
      {"BodyColourLock", 19},    {"RimsLocks", 43},    {"GlassColourLocks", 9}, {"RimsColourLocks", 9},
      {"CaliperColourLocks", 9}, {"SpoilerLocks", 22}, {"PlateLocks", 15}};
  // An ASSERT, because the loop indexes kGarageLocks by the length of the expected list and must
  // not run past a shorter table.
  ASSERT_EQ(PrefKeys::kGarageLocks.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(PrefKeys::kGarageLocks[i].name, expected[i].first);
    EXPECT_EQ(PrefKeys::kGarageLocks[i].count, expected[i].second);
  }
}

// The index is cast to the enumerator, so this works for enums numbered from 0 without gaps, in
// the order of their name table. An enumerator inserted in the middle shifts the later ones and
// fails here.
template <class E>
void expectNames(const std::vector<std::string>& names) {
  ASSERT_EQ(EnumNames<E>::names.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto value = static_cast<E>(i);
    EXPECT_EQ(EnumName(value), names[i]);
    EXPECT_EQ(ParseEnum<E>(names[i]), value);
  }
}

TEST(GameEnums, NamesMatchTheirValuesBothWays) {
  expectNames<ModeType>(
      {"Career", "EasyParking", "HardParking", "InfiniteDrive", "FreeRoam", "Multiplayer", "StuntMode"});
  expectNames<AdType>({"Interstitial", "Reward", "MREC", "Banner", "SmartBanner"});
  expectNames<AdLocation>({"MainMenu", "LevelPause", "LevelFail", "LevelClear", "MenuReward", "MenuVehUnlockReward",
                           "LevelClearReward", "LevelSkipReward", "RewindReward", "CloseAd", "MenuTestDrive", "MREC",
                           "Banner", "SmartBanner"});
  expectNames<InfinteModeTracksType>({"Desert", "Forest", "City", "Snow"});
  // The last values are pinned by number as well: seven mode names run from 0 to 6, fourteen ad
  // locations from 0 to 13.
  EXPECT_EQ(static_cast<int>(ModeType::StuntMode), 6);
  EXPECT_EQ(static_cast<int>(AdLocation::SmartBanner), 13);
}

TEST(GameEnums, UnknownNamesAndValues) {
  EXPECT_EQ(ParseEnum<InfinteModeTracksType>("desert"), std::nullopt) << "names are case-sensitive";
  EXPECT_EQ(ParseEnum<InfinteModeTracksType>("Moon"), std::nullopt);
  EXPECT_EQ(ParseEnum<ModeType>(""), std::nullopt);
  // A value outside the table becomes its decimal number, whereas an unknown name parses to
  // nullopt.
  EXPECT_EQ(EnumName(static_cast<ModeType>(9)), "9");
  EXPECT_EQ(EnumName(static_cast<AdType>(-1)), "-1");
}

} // namespace
