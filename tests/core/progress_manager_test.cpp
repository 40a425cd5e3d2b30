// The progress facade over a real store file: defaults, flags, cash and the play selection.

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

#include "core/pref_keys.h"
#include "core/prefs_bool_utility.h"
#include "core/progress_manager.h"
#include "progress_fixture.h"

namespace {

// Runs the static calls of ProgressManager and PrefsBoolUtility against a real store file in a
// temporary folder. The fixture installs a new store before each test body, the static calls reach
// it as the installed instance, and the tests read the same keys straight from the store to see
// what was written. After restart() the file is served by a second store object, reached through
// current(). A separate fixture at the end installs a store that cannot save, to check what the
// setters then report.
TEST_F(ProgressTest, AFreshInstallReadsDefaultsAndCreatesNoKeys) {
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 0);
  EXPECT_EQ(ProgressManager::GetSelectedVehicle(), 0);
  EXPECT_EQ(ProgressManager::GetCash(), 0);
  EXPECT_EQ(ProgressManager::GetCashString(), "0");
  EXPECT_EQ(ProgressManager::GetTotalLevelsCleared(), 0);
  for (int n = 0; n < 40; ++n) {
    EXPECT_FALSE(ProgressManager::GetLevelUnlocked(n)) << n;
    EXPECT_FALSE(ProgressManager::GetLevelCompleted(n)) << n;
    EXPECT_FALSE(ProgressManager::GetUnlockedVehicle(n)) << n;
    EXPECT_FALSE(ProgressManager::GetBool(PrefKeys::ModeUnlocked(n))) << n;
  }
  for (std::size_t m = 0; m < EnumNames<ModeType>::names.size(); ++m)
    EXPECT_EQ(ProgressManager::getSelectedLevelOfMode(static_cast<ModeType>(m)), 0);
  EXPECT_FALSE(ProgressManager::IsMultiplayer());
  EXPECT_FALSE(ProgressManager::IsFreeRoam());
  EXPECT_FALSE(ProgressManager::GetInfiniteDrive());
  EXPECT_FALSE(ProgressManager::GetSound());
  EXPECT_FALSE(ProgressManager::GetMusic());
  // With no key stored, the location is the name of the first track type and not an empty string.
  EXPECT_EQ(ProgressManager::GetInfiniteDriveLocation(), "Desert");
  // A getter that stored its default on a miss would raise this count, and a later hasKey() could
  // no longer tell an untouched setting from a chosen one.
  EXPECT_EQ(store.pendingChanges(), 0u) << "reading never writes";
}

TEST_F(ProgressTest, LevelFlagsUseTheSameKeysInsideAndOutsideTheReadyMadeKeyTable) {
  // The first levels' keys are made once; the others are built at each call. Both must be the
  // keys the store holds.
  for (int level : {0, 1, 39, 511, 512, 1000, -1}) {
    // The list includes -1, whose key is "Level_-1_Unlocked": a level must be range-checked before
    // it is used as an index into ready-made keys.
    SCOPED_TRACE(level);
    EXPECT_FALSE(ProgressManager::GetLevelUnlocked(level));
    ProgressManager::SetLevelUnlock(level);
    EXPECT_TRUE(ProgressManager::GetLevelUnlocked(level));
    // Read from the store with a key from PrefKeys, so a getter and a setter that agreed on a
    // wrong key would still fail.
    EXPECT_EQ(store.getInt(PrefKeys::LevelUnlocked(level), 0), 1);
    EXPECT_FALSE(ProgressManager::GetLevelCompleted(level));
    ProgressManager::SetLevelComplete(level);
    EXPECT_TRUE(ProgressManager::GetLevelCompleted(level));
    EXPECT_EQ(store.getInt(PrefKeys::LevelCompleted(level), 0), 1);
  }
  EXPECT_FALSE(ProgressManager::GetLevelUnlocked(2)) << "each level has its own key";
}

TEST_F(ProgressTest, TheProcessWideFieldsStartAsTheGameExpects) {
  // Static fields outlive the store of each test, so these values hold as long as no earlier test
  // in the same process has changed them.
  EXPECT_FALSE(ProgressManager::isDoingCustomization);
  EXPECT_EQ(ProgressManager::selectedMode, ModeType::Career);
}

// One flag whose setter takes no value. The key is written out as a literal, so the expected text
// does not depend on PrefKeys.
struct Flag {
  const char* name;
  std::function<bool()> set;
  std::function<bool()> get;
  std::string key;
};

// GoogleTest finds this function by argument-dependent lookup and uses it in failure messages;
// without it a Flag would be printed as raw bytes.
void PrintTo(const Flag& flag, std::ostream* os) { *os << flag.name; }

class ProgressFlags : public ProgressTest, public ::testing::WithParamInterface<Flag> {};

TEST_P(ProgressFlags, SettingIsIdempotentStoresOneAndTouchesOnlyItsKey) {
  const Flag& flag = GetParam();
  EXPECT_FALSE(flag.get());
  EXPECT_TRUE(flag.set());
  EXPECT_TRUE(flag.set());
  EXPECT_TRUE(flag.get());
  // The default of -1 differs from both 0 and 1, so a missing key cannot pass for a stored value.
  EXPECT_EQ(store.getInt(flag.key, -1), 1);
  // Two set calls have run by now, yet one change is pending; a second key written along the way
  // would make it two.
  EXPECT_EQ(store.pendingChanges(), 1u) << "only the flag's own key was written";
  // From here on, direct reads have to use current(): the manager now talks to the reopened store,
  // and the member named store is the old object.
  restart();
  EXPECT_TRUE(flag.get());
  EXPECT_TRUE(flag.set());
  EXPECT_EQ(current().getInt(flag.key, -1), 1);
}

// The last argument names each case after Flag::name. GoogleTest accepts letters, digits and
// underscores there, so a key such as "Vehicle 3", with its space, could not serve as the name.
INSTANTIATE_TEST_SUITE_P(
    Flags, ProgressFlags,
    ::testing::Values(Flag{"LevelUnlock", [] { return ProgressManager::SetLevelUnlock(7); },
                           [] { return ProgressManager::GetLevelUnlocked(7); }, "Level_7_Unlocked"},
                      Flag{"LevelComplete", [] { return ProgressManager::SetLevelComplete(12); },
                           [] { return ProgressManager::GetLevelCompleted(12); }, "Level_12_Completed"},
                      Flag{"ModeUnlock", [] { return ProgressManager::SetModeUnlock(0); },
                           [] { return ProgressManager::GetBool("Mode_0_Unlocked"); }, "Mode_0_Unlocked"},
                      Flag{"Vehicle", [] { return ProgressManager::SetUnlockedVehicle(3); },
                           [] { return ProgressManager::GetUnlockedVehicle(3); }, "Vehicle 3"}),
    [](const ::testing::TestParamInfo<Flag>& info) { return info.param.name; });

// Every boolean reader of the game tests the stored int against 1.
TEST_F(ProgressTest, ABooleanIsTrueOnlyWhenItsIntIsOne) {
  // The forms with a default of true are listed to show that the default is for an absent key:
  // "Custom" holding 2 must read false even then.
  const std::vector<std::pair<std::string, std::function<bool()>>> readers = {
      {"Level_2_Unlocked", [] { return ProgressManager::GetLevelUnlocked(2); }},
      {"Level_2_Completed", [] { return ProgressManager::GetLevelCompleted(2); }},
      {"Vehicle 2", [] { return ProgressManager::GetUnlockedVehicle(2); }},
      {"Multiplayer", [] { return ProgressManager::IsMultiplayer(); }},
      {"FreeRoam", [] { return ProgressManager::IsFreeRoam(); }},
      {"InfiniteDrive", [] { return ProgressManager::GetInfiniteDrive(); }},
      {"Sound", [] { return ProgressManager::GetSound(); }},
      {"Music", [] { return ProgressManager::GetMusic(); }},
      {"Custom", [] { return ProgressManager::GetBool("Custom"); }},
      {"Custom", [] { return ProgressManager::GetBool("Custom", true); }},
      {"Custom", [] { return PrefsBoolUtility::GetBool("Custom"); }},
      {"Custom", [] { return PrefsBoolUtility::GetBool("Custom", true); }},
  };
  for (const auto& [key, read] : readers) {
    // 2, -1, 10 and the smallest int are all nonzero, so a reader that tested for "not 0" instead
    // of "equal to 1" would fail here.
    for (int stored : {2, -1, 0, 10, std::numeric_limits<int>::min()}) {
      store.setInt(key, stored);
      EXPECT_FALSE(read()) << key << " holding " << stored;
    }
    store.setInt(key, 1);
    EXPECT_TRUE(read()) << key << " holding 1";
  }
}

TEST_F(ProgressTest, AnAbsentBooleanReadsTheCallersDefault) {
  // One absent key is read with opposite defaults. If the first call stored its true, the next one
  // would return true as well.
  EXPECT_TRUE(ProgressManager::GetBool("Sound", true));
  EXPECT_FALSE(ProgressManager::GetBool("Sound", false));
  EXPECT_TRUE(PrefsBoolUtility::GetBool("Sound", true));
  EXPECT_FALSE(PrefsBoolUtility::GetBool("Sound"));
  EXPECT_FALSE(store.hasKey("Sound"));
}

TEST_F(ProgressTest, SwitchesStoreOneAndZero) {
  // The calls that take a key are bound to "Flag" by lambdas so that they fit the same signature
  // as the named switches. The second "Flag" row starts from the 0 left by the first, which its
  // set(true) overwrites.
  const std::vector<std::tuple<std::string, std::function<bool(bool)>, std::function<bool()>>> switches = {
      {"Multiplayer", ProgressManager::SetMultiplayer, ProgressManager::IsMultiplayer},
      {"FreeRoam", ProgressManager::SetFreeRoam, ProgressManager::IsFreeRoam},
      {"InfiniteDrive", ProgressManager::SetInfiniteDrive, ProgressManager::GetInfiniteDrive},
      {"Sound", ProgressManager::SetSound, ProgressManager::GetSound},
      {"Music", ProgressManager::SetMusic, ProgressManager::GetMusic},
      {"Flag", [](bool v) { return ProgressManager::SetBool("Flag", v); },
       [] { return ProgressManager::GetBool("Flag"); }},
      {"Flag", [](bool v) { return PrefsBoolUtility::SetBool("Flag", v); },
       [] { return PrefsBoolUtility::GetBool("Flag"); }},
  };
  for (const auto& [key, set, get] : switches) {
    EXPECT_TRUE(set(true));
    EXPECT_EQ(store.getInt(key, -1), 1) << key;
    EXPECT_TRUE(get()) << key;
    EXPECT_TRUE(set(false));
    // Off is stored as 0 and the key stays: had it been removed, the default of -1 would come
    // back.
    EXPECT_EQ(store.getInt(key, -1), 0) << key;
    EXPECT_FALSE(get()) << key;
  }
}

TEST_F(ProgressTest, VehicleOwnershipAndTheGarageUseDifferentKeys) {
  ProgressManager::SetUnlockedVehicle(3);
  EXPECT_TRUE(store.hasKey("Vehicle 3"));
  // Ownership is kept under "Vehicle 3", with a space, while garage keys begin with "Vehicle3".
  // The space is what keeps the two groups apart.
  EXPECT_FALSE(store.hasKey("Vehicle3"));
  store.setInt(PrefKeys::Garage(3, PrefKeys::kRims), 9);
  // This key differs from the ownership key by the space alone, and writing it must leave the
  // ownership value as it was.
  store.setInt("Vehicle3", 1);
  EXPECT_EQ(store.getInt("Vehicle3Rims"), 9);
  EXPECT_EQ(store.getInt("Vehicle 3"), 1);
  EXPECT_FALSE(ProgressManager::GetUnlockedVehicle(30)) << "no key runs into another";
  // Giving up ownership does not touch the garage choice: the rims stay at 9.
  store.setInt("Vehicle 3", 0);
  EXPECT_FALSE(ProgressManager::GetUnlockedVehicle(3));
  EXPECT_EQ(store.getInt("Vehicle3Rims"), 9);
}

TEST_F(ProgressTest, CashAddsUpAndMayGoNegative) {
  // Spending is an increase by a negative amount: 500 - 200 = 300, then 300 - 1000 = -700. There
  // is no floor at zero and no refusal, so a caller that must not overdraw has to compare
  // GetCash() with the price first.
  EXPECT_TRUE(ProgressManager::IncreaseCash(500));
  EXPECT_TRUE(ProgressManager::IncreaseCash(-200));
  EXPECT_EQ(ProgressManager::GetCash(), 300);
  ProgressManager::IncreaseCash(-1000); // a purchase larger than the balance
  EXPECT_EQ(ProgressManager::GetCash(), -700);
  EXPECT_EQ(ProgressManager::GetCashString(), "-700");
  EXPECT_EQ(store.getInt("Cash"), -700);
  restart();
  EXPECT_EQ(ProgressManager::GetCash(), -700);
}

TEST_F(ProgressTest, CashAndScoreStopAtTheEndsOfIntInsteadOfWrapping) {
  // max - 5 + 10 would pass the upper end by 5, so the balance is held at max. Overflow of a
  // signed int is undefined in C++, so the limit cannot be tested on an int sum already made.
  store.setInt("Cash", std::numeric_limits<int>::max() - 5);
  ProgressManager::IncreaseCash(10);
  EXPECT_EQ(ProgressManager::GetCash(), std::numeric_limits<int>::max());
  // The lower end works likewise: min + 1 - 10 would fall 9 below it and is held at min.
  store.setInt("Cash", std::numeric_limits<int>::min() + 1);
  ProgressManager::IncreaseCash(-10);
  EXPECT_EQ(ProgressManager::GetCash(), std::numeric_limits<int>::min());
  store.setInt("Score", std::numeric_limits<int>::max());
  ProgressManager::IncreaseScore(1);
  EXPECT_EQ(store.getInt("Score"), std::numeric_limits<int>::max());
}

TEST_F(ProgressTest, ScoreIsARunningTotalApartFromCash) {
  ProgressManager::IncreaseScore(150);
  ProgressManager::IncreaseScore(75);
  EXPECT_EQ(store.getInt("Score"), 225);
  EXPECT_EQ(ProgressManager::GetCash(), 0);
  // GetCash() gives 0 for a missing key as well as for a stored 0, so hasKey() is needed to show
  // that scoring wrote no cash.
  EXPECT_FALSE(store.hasKey("Cash"));
}

TEST_F(ProgressTest, SelectionsGoToTheirOwnKeys) {
  ProgressManager::SetSelectedLevel(14);
  ProgressManager::SetSelectedVehicle(2);
  // The key comes from the enumerator's name, so renaming a mode would lose its saved selection.
  // Two modes get different values because with one shared key the 8 would overwrite the 3.
  ProgressManager::setSelectedLevelOfMode(ModeType::StuntMode, 3);
  ProgressManager::setSelectedLevelOfMode(ModeType::EasyParking, 8);
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 14);
  EXPECT_EQ(store.getInt("SelectedLevel"), 14);
  EXPECT_EQ(store.getInt("SelectedVehicle"), 2);
  EXPECT_EQ(store.getInt("StuntMode-Levels"), 3);
  EXPECT_EQ(store.getInt("EasyParking-Levels"), 8);
  EXPECT_EQ(ProgressManager::getSelectedLevelOfMode(ModeType::StuntMode), 3);
  EXPECT_EQ(ProgressManager::getSelectedLevelOfMode(ModeType::Career), 0) << "a mode never chosen";
  // The total is a stored number of its own, not a count of the completion flags: no level is
  // complete here, yet it reads 6.
  store.setInt("LevelsCleared", 6);
  EXPECT_EQ(ProgressManager::GetTotalLevelsCleared(), 6);
}

TEST_F(ProgressTest, TheInfiniteDriveLocationIsStoredByName) {
  EXPECT_EQ(ProgressManager::GetInfiniteDriveLocation(), "Desert");
  EXPECT_TRUE(ProgressManager::SetInfiniteDriveLocation(InfinteModeTracksType::Snow));
  EXPECT_EQ(store.getString("InfiniteDriveLocation"), "Snow");
  EXPECT_EQ(ProgressManager::GetInfiniteDriveLocation(), "Snow");
  // The setter takes an enumerator but the getter hands back the stored text, so a caller that
  // needs an enumerator must parse it and handle an unknown name.
  store.setString("InfiniteDriveLocation", "Moon");
  EXPECT_EQ(ProgressManager::GetInfiniteDriveLocation(), "Moon") << "returned even if no environment has that name";
  // "Desert" stands in for a missing key, not for empty text.
  store.setString("InfiniteDriveLocation", "");
  EXPECT_EQ(ProgressManager::GetInfiniteDriveLocation(), "") << "present, though empty";
}

TEST_F(ProgressTest, EveryCallGoesToTheStore) {
  store.setInt("Cash", 42);
  EXPECT_EQ(ProgressManager::GetCash(), 42);
  ProgressManager::IncreaseCash(8);
  // The manager has just made the balance 42 + 8 = 50. If it kept a copy of that, the next read
  // would give 50 instead of the 7 written directly.
  store.setInt("Cash", 7);
  EXPECT_EQ(ProgressManager::GetCash(), 7);
}

TEST_F(ProgressTest, ProgressSurvivesARestart) {
  ProgressManager::SetLevelUnlock(0);
  ProgressManager::SetModeUnlock(0);
  ProgressManager::SetSelectedLevel(5);
  ProgressManager::IncreaseCash(1200);
  ProgressManager::SetSound(true);
  ProgressManager::SetInfiniteDriveLocation(InfinteModeTracksType::Forest);
  // restart() commits before it opens the file again, so the values below have come through the
  // file and not from memory.
  restart();
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(0));
  EXPECT_TRUE(ProgressManager::GetBool("Mode_0_Unlocked"));
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 5);
  EXPECT_EQ(ProgressManager::GetCash(), 1200);
  EXPECT_TRUE(ProgressManager::GetSound());
  EXPECT_EQ(ProgressManager::GetInfiniteDriveLocation(), "Forest");
}

// The store's folder cannot be made, so nothing can be saved.
class UnsavedProgress : public ::testing::Test {
protected:
  // A regular file stands where the store needs a folder, so "blocker/preferences.db" cannot be
  // created whatever rights the user has. The stream is a temporary, closed at the end of its
  // statement, before the store is made.
  UnsavedProgress() {
    std::ofstream(folder / "blocker") << "x";
    store.emplace(folder.path() / "blocker" / "preferences.db");
    platform::PreferenceStore::install(&*store);
  }
  store_testing::TempFolder folder;
  // Constructed before the constructor body makes the store, so a message logged while the store
  // opens is captured too.
  engine::LogCapture log;
  // Optional because the blocker has to exist first; a plain member would be built before the
  // constructor body runs. As the last member it is destroyed first, while its folder still
  // exists.
  std::optional<platform::PreferenceStore> store;
};

TEST_F(UnsavedProgress, SettersReportFalseAndTheGameGoesOn) {
  // False means that the value was not saved, not that it was refused: the reads further down find
  // it in place.
  EXPECT_FALSE(ProgressManager::SetBool("Sound", true));
  EXPECT_FALSE(PrefsBoolUtility::SetBool("Music", true));
  EXPECT_FALSE(ProgressManager::SetLevelUnlock(1));
  EXPECT_FALSE(ProgressManager::IncreaseCash(100));
  EXPECT_FALSE(ProgressManager::SetInfiniteDriveLocation(InfinteModeTracksType::City));
  // Readers see this run's values.
  EXPECT_TRUE(ProgressManager::GetSound());
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(1));
  // The amount was added although the call returned false, so a caller that repeated IncreaseCash
  // after a failure would add it twice.
  EXPECT_EQ(ProgressManager::GetCash(), 100);
  EXPECT_TRUE(log.contains("settings will not be saved"));
}

} // namespace
