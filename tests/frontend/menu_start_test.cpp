// Opening the menu: the first-run gift and defaults, the portrait levels kept open, the return
// from the garage, and the out-of-range options.

#include <gtest/gtest.h>

#include "menu_fixture.h"

using namespace menu_test;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class MenuStartTest : public MenuSceneFixture {};

TEST_F(MenuStartTest, TheFirstRunGivesCashAndTheFirstBusOnceAndSwitchesSoundAndMusicOn) {
  MainMenuScript& m = openMenu();
  EXPECT_EQ(m.state(), State::PlayScreen);
  EXPECT_EQ(ProgressManager::GetCash(), 5000);
  EXPECT_TRUE(ProgressManager::GetUnlockedVehicle(0));
  EXPECT_FALSE(ProgressManager::GetUnlockedVehicle(1));
  EXPECT_EQ(store.getInt(PrefKeys::kSound), 1);
  EXPECT_EQ(store.getInt(PrefKeys::kMusic), 1);
  // The fallback of 1 lets vibration pass whether it was stored as on or not stored at all; either
  // way it counts as on.
  EXPECT_EQ(store.getInt(PrefKeys::kVibrations, 1), 1);
  EXPECT_TRUE(m.bgMusic->isPlaying());
  // The consent answer is the boot scene's to store.
  EXPECT_FALSE(store.hasKey(PrefKeys::kPersonalizedAds));

  // A second start of the menu gives nothing more.
  openMenu();
  // The extra frames leave room for a gift paid after opening rather than during it; the balance
  // must still be 5000, not 10000.
  frames(5);
  EXPECT_EQ(ProgressManager::GetCash(), 5000);
}

TEST_F(MenuStartTest, SettingsAlreadyStoredAreKept) {
  store.setInt(PrefKeys::kSound, 0);
  store.setInt(PrefKeys::kMusic, 0);
  // With the first-time mark set, this start is not a first run, so the cash stays 0 instead of
  // becoming 5000.
  store.setInt(PrefKeys::kFirstTime, 1);
  MainMenuScript& m = openMenu();
  EXPECT_EQ(store.getInt(PrefKeys::kSound), 0);
  EXPECT_EQ(store.getInt(PrefKeys::kMusic), 0);
  EXPECT_FALSE(m.bgMusic->isPlaying());
  EXPECT_EQ(ProgressManager::GetCash(), 0);
}

TEST_F(MenuStartTest, PortraitLevelsAreNineteenAfterEveryStart) {
  // -1 stands for a store with no value yet and writes nothing, so it has to come first, before a
  // pass leaves a value behind. After that, 5 must be raised to 19, 19 kept and 40 lowered.
  for (int before : {-1, 0, 5, 19, 40}) {
    SCOPED_TRACE(before);
    if (before >= 0) store.setInt(PrefKeys::kPortraitLevelsUnlocked, before);
    openMenu();
    EXPECT_EQ(store.getInt(PrefKeys::kPortraitLevelsUnlocked), 19);
    EXPECT_EQ(store.getInt(PrefKeys::kCurrentPortraitLevel, -1), 0);
  }
}

TEST_F(MenuStartTest, ComingBackFromTheGarageReopensVehicleSelectionForTheStoredLevel) {
  ProgressManager::SetSelectedLevel(6);
  // The flag is static and outlives the menu, so it can be set before opening. The menu clears it,
  // or the next start would count as a return from the garage too.
  ProgressManager::isDoingCustomization = true;
  MainMenuScript& m = openMenu();
  EXPECT_FALSE(ProgressManager::isDoingCustomization);
  EXPECT_EQ(m.selectedLevel, 6);
  EXPECT_TRUE(shown(m.vehicleSelectionCanvas));
  EXPECT_FALSE(shown(m.playScreenCanvas));
  EXPECT_EQ(m.state(), State::VehicleSelectionScreen);
  EXPECT_EQ(store.getInt(PrefKeys::kLoadLevel), 6);
  // Back goes to the level screen as from any vehicle selection.
  tap(engine::KeyCode::Escape);
  EXPECT_EQ(m.state(), State::LevelSelectionScreen);
  EXPECT_TRUE(shown(m.levelScreenCanvas));
}

struct InvalidOption {
  const char* name;
  void (MainMenuScript::*op)(int);
  int option;
  const char* line;
};

TEST_F(MenuStartTest, OutOfRangeOptionsLogAndChangeNothing) {
  // Vehicle selection reports with the play screen's wording, so its two rows expect that same
  // line.
  const InvalidOption cases[] = {
      {"play 7", &MainMenuScript::playScreenOptions, 7, "Invalid argument in Play Screen Dialogue"},
      {"play -1", &MainMenuScript::playScreenOptions, -1, "Invalid argument in Play Screen Dialogue"},
      {"level 2", &MainMenuScript::levelScreenOption, 2, "Invalid entry in level screen options"},
      {"level -3", &MainMenuScript::levelScreenOption, -3, "Invalid entry in level screen options"},
      {"vehicle 4", &MainMenuScript::carSelectionOptions, 4, "Invalid argument in Play Screen Dialogue"},
      {"vehicle -1", &MainMenuScript::carSelectionOptions, -1, "Invalid argument in Play Screen Dialogue"},
  };
  MainMenuScript& m = openMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps a line logged by an earlier one from satisfying this
    // check, as several rows expect the same text.
    LogCapture log;
    (m.*c.op)(c.option);
    EXPECT_TRUE(log.containsExact(c.line, LogLevel::Info));
    EXPECT_EQ(m.state(), State::PlayScreen);
    EXPECT_TRUE(shown(m.playScreenCanvas));
    EXPECT_FALSE(store.hasKey(PrefKeys::kLoadLevel));
  }
}

} // namespace
