/*
 * Checks the panel that announces a newly unlocked mode when a level is cleared. A test opens a
 * level, may append entries to the panel's list, then calls LevelClear on the controller. Entries
 * whose level number equals the cleared one are unlocked, and the last match stays on show. The
 * numbers count from 1 and play counts from 0, so play(9) clears number 10. Entries must be in the
 * list before LevelClear.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "core/game_controller_script.h"
#include "core/mts.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "frontend/unlocked_mode.h"
#include "platform/ui.h"
#include "support/gameplay_fixture.h"

using engine::GameObject;

namespace {

class GameplayUnlockedModeTest : public testing_support::GameplaySceneFixture {
protected:
  // A function that returns a reference cannot use ASSERT, so a missing panel is reported by
  // throwing, which fails the test at once.
  UnlockedMode& panel() {
    GameObject* g = GameObject::find("UnlockedModeCanvas/UnlockedMode");
    if (!g || !g->getComponent<UnlockedMode>()) throw std::runtime_error("the scene has no new-mode panel");
    return *g->getComponent<UnlockedMode>();
  }
  // The last argument is the number of the level whose clearing unlocks the mode, counted from 1,
  // while levelIndex counts from 0. The second field is the name of the picture: HardParking gives
  // "ModeHardParking".
  static void announceAt(UnlockedMode& p, ModeType mode, int levelIndex, int clearedLevelNumber) {
    p.allModesUnlocking.push_back(
        {mode, "Mode" + EnumName(mode), levelIndex, std::make_shared<IntValue>("unlock", clearedLevelNumber)});
  }
};

TEST_F(GameplayUnlockedModeTest, TheSceneHoldsThePanelHiddenWithOnlyTheModesWhosePlayIsBuilt) {
  play(2);
  UnlockedMode& p = panel();
  // Whether the panel shows is a matter of its canvas being enabled, so that is what the tests
  // here read.
  EXPECT_FALSE(p.panelCanvas->enabled());
  ASSERT_EQ(p.allModesUnlocking.size(), 3u);
  EXPECT_EQ(p.allModesUnlocking[0].modeType, ModeType::Career);
  EXPECT_EQ(p.allModesUnlocking[1].modeType, ModeType::EasyParking);
  EXPECT_EQ(p.allModesUnlocking[2].modeType, ModeType::HardParking);
  // Clearing a level that unlocks no mode announces nothing.
  GameControllerScript::instance->LevelClear();
  EXPECT_FALSE(p.panelCanvas->enabled());
}

// The shipped table's unlock rules: clearing the level before a parking mode's unlock level
// announces that mode and opens its first level.
TEST_F(GameplayUnlockedModeTest, ClearingTheLevelBeforeAParkingModesUnlockLevelAnnouncesIt) {
  struct Case {
    int cleared;
    ModeType mode;
  };
  // The first number is an index for play, so 4 clears the fifth level and 9 the tenth.
  const Case cases[] = {{4, ModeType::EasyParking}, {9, ModeType::HardParking}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cleared);
    play(c.cleared);
    UnlockedMode& p = panel();
    const UnlockedMode::UnlockingModeProps* entry = nullptr;
    for (const auto& m : p.allModesUnlocking)
      if (m.modeType == c.mode) entry = &m;
    ASSERT_NE(entry, nullptr);
    const int first = entry->levelIndex;
    // The mode must be locked beforehand, or the check after the clear would prove nothing. The
    // two rows use different modes, so progress left by the first does not disturb the second.
    EXPECT_FALSE(ProgressManager::GetModeUnlocked(static_cast<int>(c.mode)));
    GameControllerScript::instance->LevelClear();
    EXPECT_TRUE(p.panelCanvas->enabled());
    EXPECT_TRUE(ProgressManager::GetModeUnlocked(static_cast<int>(c.mode)));
    EXPECT_TRUE(ProgressManager::GetLevelUnlocked(first));
  }
}

TEST_F(GameplayUnlockedModeTest, ClearingTheTenthLevelAnnouncesTheModesItUnlocks) {
  GameControllerScript& gc = play(9);
  UnlockedMode& p = panel();
  // The entries go in after those of the scene, so the HardParking one added last is the last
  // match. StuntMode asks for 11 where 10 is cleared, which shows that one level too early unlocks
  // nothing.
  announceAt(p, ModeType::EasyParking, 40, 10);
  announceAt(p, ModeType::StuntMode, 86, 11);
  announceAt(p, ModeType::HardParking, 60, 10);
  gc.LevelClear();
  EXPECT_TRUE(p.panelCanvas->enabled());
  // Both matching modes are unlocked; the last one stays on show.
  EXPECT_TRUE(ProgressManager::GetModeUnlocked(static_cast<int>(ModeType::EasyParking)));
  EXPECT_TRUE(ProgressManager::GetModeUnlocked(static_cast<int>(ModeType::HardParking)));
  EXPECT_FALSE(ProgressManager::GetModeUnlocked(static_cast<int>(ModeType::StuntMode)));
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(40));
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(60));
  EXPECT_FALSE(ProgressManager::GetLevelUnlocked(86));
  EXPECT_EQ(p.modeUnlockText->text, "You have Unlocked HardParking Mode.\nDo you want to continue playing the current "
                                    "mode or try the new one? ");
  EXPECT_EQ(p.modeImage->sprite, "ModeHardParking");
  EXPECT_FALSE(p.isInfinite);
  // Trying it goes to the new mode's level.
  GameObject* tryIt = GameObject::find("UnlockedModeCanvas/UnlockedModePanel/Card/TryNewMode");
  ASSERT_NE(tryIt, nullptr);
  tryIt->getComponent<platform::Button>()->click();
  // The level comes from the entry on show, 60, and not from EasyParking's 40, although both were
  // unlocked.
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 60);
  // No frame has passed since the click, so gc still belongs to the scene in which the button was
  // pressed.
  EXPECT_TRUE(gc.loadingScreen->activeSelf());
}

TEST_F(GameplayUnlockedModeTest, AnInfiniteDriveAnnouncementLeadsToItsSceneAndContinueClosesThePanel) {
  GameControllerScript& gc = play(4);
  UnlockedMode& p = panel();
  // Added last, so this entry is the one on show even though the scene's own EasyParking entry is
  // also announced after this level.
  announceAt(p, ModeType::InfiniteDrive, 80, 5);
  gc.LevelClear();
  ASSERT_TRUE(p.panelCanvas->enabled());
  EXPECT_TRUE(p.isInfinite);
  EXPECT_NE(p.modeUnlockText->text.find("Unlocked InfiniteDrive Mode."), std::string::npos);
  GameObject* cont = GameObject::find("UnlockedModeCanvas/UnlockedModePanel/Card/Continue");
  ASSERT_NE(cont, nullptr);
  cont->getComponent<platform::Button>()->click();
  EXPECT_FALSE(p.panelCanvas->enabled());
  // Called directly, because the Continue button has just closed the panel. isInfinite is still
  // set, so the entry's index 80 is not written as the selected level.
  p.GoToLevel();
  EXPECT_EQ(ProgressManager::GetSelectedLevel(), 4) << "the infinite drive keeps the selected level";
  EXPECT_TRUE(gc.loadingScreen->activeSelf());
}

} // namespace
