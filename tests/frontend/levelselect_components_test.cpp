/*
 * Checks the parts of the level screen one at a time, on objects built by hand, against the flags
 * of an in-memory store. The mode bar and the single mode button read which levels are unlocked,
 * open or lock their modes and write flags back. The level button shows its level's flags and on a
 * click gives the level number to the menu and stores its position in the mode, which the focus
 * component reads to move a scroll bar. The mode bar, level buttons and focus list are filled
 * while inactive, so that waking finds their references set.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "core/game_event.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "core/value_asset.h"
#include "frontend/focus_on_selected_level.h"
#include "frontend/level_button.h"
#include "frontend/main_menu_script.h"
#include "frontend/mode_button.h"
#include "frontend/mode_selection.h"
#include "levelselect_fixture.h"
#include "platform/preference_store.h"
#include "platform/tween.h"
#include "platform/ui.h"

using engine::GameObject;

namespace {

// One mode for build() to make. The mode opens when level unlockValue is unlocked; then firstLevel
// is unlocked or, with unlockAll, the levels of all its buttons. levelButtons is the number of
// buttons to make for it.
struct ModeSetup {
  ModeType type;
  int firstLevel;
  int unlockValue;
  bool unlockAll;
  int levelButtons;
  const char* lockText;
};

// A mode bar of plain objects: a button, lock overlay, level group and level buttons per mode.
class ModeBarTest : public levelselect_testing::StoreEngineTest {
protected:
  // Makes the bar with its root inactive, so that nothing runs on half-filled modes. Waking the
  // root does not yet check the modes: a test runs a frame or calls CheckStatusOfModes() for that.
  ModeSelection& build(const std::vector<ModeSetup>& setups) {
    GameObject& root = GameObject::create("Modes");
    root.setActive(false); // woken by start() once filled in
    auto& s = root.addComponent<ModeSelection>();
    s.CampaignModePanel = GameObject::create("Panel");
    // The test keeps the event that the bar listens to; raising it makes the bar check its modes
    // again.
    channel = std::make_shared<GameEvent>("refresh");
    s.listener.Event_ = channel;
    for (const ModeSetup& setup : setups) {
      ModeSelection::ModeOpt o;
      GameObject& b = GameObject::create("Button");
      o.ModeButton = b.addComponent<platform::Button>();
      o.modeLockObject = GameObject::create("Lock", &b.transform());
      o.ShineEffect = GameObject::create("Shine", &b.transform());
      // Hidden at first, so that a shine found active was switched on by the bar.
      o.ShineEffect->setActive(false);
      o.lockText = GameObject::create("LockText", &b.transform()).addComponent<platform::Text>();
      o.lockText->text = setup.lockText;
      o.modeLevelsObjects = GameObject::create("Levels", &s.CampaignModePanel->transform());
      for (int k = 0; k < setup.levelButtons; ++k) {
        auto& lb = GameObject::create("LevelButton", &o.modeLevelsObjects->transform()).addComponent<LevelButton>();
        lb.modeType = setup.type;
        // As on the real screen, where every mode is shown: the level number is the position.
        lb.buildIndexOfLevel = static_cast<int>(s.levelButtons.size());
        // The bar keeps one flat list over all modes. With kThreeModes the career takes positions
        // 0 to 2, easy parking 3 and 4, and infinite drive 5 to 8.
        s.levelButtons.push_back(lb);
      }
      o.firstLevelOfMode = setup.firstLevel;
      o.levelUnlockValue = setup.unlockValue;
      o.unlockAllAtOnce = setup.unlockAll;
      o.modeType = setup.type;
      s.ModesButtons.push_back(o);
    }
    root.setActive(true);
    return s;
  }
  // The button and its lock must agree. A mode with just one of them right is neither open nor
  // locked, so a test uses locked() and not the negation of open().
  static bool open(const ModeSelection::ModeOpt& o) {
    return o.ModeButton->interactable && !o.modeLockObject->activeSelf();
  }
  static bool locked(const ModeSelection::ModeOpt& o) {
    return !o.ModeButton->interactable && o.modeLockObject->activeSelf();
  }

  // Belongs to the bar built last: another build() replaces it.
  std::shared_ptr<GameEvent> channel;
};

// The first levels 40 and 50 lie outside the button positions 0 to 8, so a level unlocked as a
// first level can be told from one unlocked through its button.
const std::vector<ModeSetup> kThreeModes = {
    {ModeType::Career, 0, 0, false, 3, ""},
    {ModeType::EasyParking, 40, 5, false, 2, "Clear level 5"},
    {ModeType::InfiniteDrive, 50, 10, true, 4, "Clear level 10"},
};

TEST_F(ModeBarTest, AFreshInstallOpensTheFirstModeAndItsFirstLevelOnTheFirstFrame) {
  ModeSelection& s = build(kThreeModes);
  // The missing flag of mode 0 is what marks a fresh install, so nothing may write it before the
  // first frame.
  EXPECT_FALSE(store.hasKey(PrefKeys::ModeUnlocked(0)));
  frames(1);
  EXPECT_TRUE(modeUnlocked(0));
  EXPECT_TRUE(levelUnlocked(0));
  EXPECT_TRUE(open(s.ModesButtons[0]));
  EXPECT_TRUE(s.ModesButtons[0].ShineEffect->activeSelf());
  for (int m : {1, 2}) {
    EXPECT_TRUE(locked(s.ModesButtons[static_cast<std::size_t>(m)])) << "mode " << m;
    EXPECT_FALSE(modeUnlocked(m)) << "mode " << m;
    EXPECT_FALSE(s.ModesButtons[static_cast<std::size_t>(m)].ShineEffect->activeSelf());
  }
  EXPECT_FALSE(levelUnlocked(40));
  EXPECT_EQ(s.selectedMode.get(), &s.ModesButtons[0].ModeButton->gameObject());
}

TEST_F(ModeBarTest, AModeUnlocksWithItsLevelAndUnlocksItsFirstLevel) {
  ModeSelection& s = build(kThreeModes);
  frames(1);
  // Level 5 is the unlock level of the second mode alone; the third still waits for level 10.
  ProgressManager::SetLevelUnlock(5);
  channel->Raise();
  EXPECT_TRUE(open(s.ModesButtons[1]));
  EXPECT_TRUE(modeUnlocked(1)) << "the flag is stored once the mode is found unlocked";
  EXPECT_TRUE(levelUnlocked(40));
  EXPECT_TRUE(locked(s.ModesButtons[2]));
  // Modes 0 and 1 are both open now, and the selection ends on the later one.
  EXPECT_EQ(s.selectedMode.get(), &s.ModesButtons[1].ModeButton->gameObject());
  // A stored mode flag alone keeps the mode open and rewrites its first level.
  store.setInt(PrefKeys::LevelUnlocked(40), 0);
  channel->Raise();
  EXPECT_TRUE(open(s.ModesButtons[1]));
  EXPECT_TRUE(levelUnlocked(40));
}

TEST_F(ModeBarTest, UnlockAllUnlocksEveryButtonOfItsModeByPositionAndRewritesOnEachCheck) {
  ModeSelection& s = build(kThreeModes);
  frames(1);
  // The infinite-drive buttons sit at positions 5 to 8 of the screen's level buttons.
  for (int k = 5; k <= 8; ++k) EXPECT_FALSE(levelUnlocked(k)) << k;
  // Level 10 opens the mode but is not one of the levels 5 to 8, so those can only have been
  // unlocked by the bar.
  ProgressManager::SetLevelUnlock(10);
  s.CheckStatusOfModes();
  EXPECT_TRUE(open(s.ModesButtons[2]));
  // Position and level number agree here because build() numbers the buttons by position. What
  // gets unlocked is the button's own level number, as the next test shows.
  for (int k = 5; k <= 8; ++k) EXPECT_TRUE(levelUnlocked(k)) << k;
  EXPECT_FALSE(levelUnlocked(50)) << "the first level only counts when unlocking one at a time";
  EXPECT_FALSE(levelUnlocked(3)) << "other modes' positions are left alone";
  store.setInt(PrefKeys::LevelUnlocked(6), 0);
  s.CheckStatusOfModes();
  EXPECT_TRUE(levelUnlocked(6)) << "rewritten on the next check";
}

// A mode whose play is not built is left off the bar: the modes after it keep their own flags
// and the level numbers of their own buttons.
TEST_F(ModeBarTest, AModeLeftOffTheBarShiftsNeitherTheFlagsNorTheLevelsOfTheModesAfterIt) {
  // The buttons take positions 0 and 1 for the career, 2 for hard parking, and 3 and 4 for free
  // roam.
  ModeSelection& s = build({
      {ModeType::Career, 0, 0, false, 2, ""},
      {ModeType::HardParking, 60, 10, false, 1, "Clear level 10"},
      {ModeType::FreeRoam, 84, 15, true, 2, "Clear level 15"},
  });
  // The free roam buttons get level numbers that differ from their positions, so that unlocking by
  // position would show up as levels 3 and 4.
  s.levelButtons[3]->buildIndexOfLevel = 84;
  s.levelButtons[4]->buildIndexOfLevel = 85;
  frames(1);
  ProgressManager::SetLevelUnlock(15);
  s.CheckStatusOfModes();
  EXPECT_TRUE(open(s.ModesButtons[2]));
  // The flag is keyed by the ModeType value, not by the place in the bar. For easy parking in
  // kThreeModes both are 1, so that bar cannot tell the two apart.
  EXPECT_TRUE(modeUnlocked(static_cast<int>(ModeType::FreeRoam)));
  EXPECT_FALSE(modeUnlocked(2)) << "position 2 is free roam, not hard parking";
  EXPECT_TRUE(levelUnlocked(84));
  EXPECT_TRUE(levelUnlocked(85));
  EXPECT_FALSE(levelUnlocked(3)) << "a button's position is not its level";
  // A level's flag says nothing about lower levels: with 15 unlocked and 10 not, hard parking
  // stays locked.
  EXPECT_TRUE(locked(s.ModesButtons[1]));
}

TEST_F(ModeBarTest, TheFirstModeStaysOpenEvenWhenItsFlagReadsLocked) {
  // Written before the bar exists, so the first check finds the key, skips the fresh-install
  // writes and still opens the first mode.
  store.setInt(PrefKeys::ModeUnlocked(0), 0);
  ModeSelection& s = build(kThreeModes);
  frames(1);
  EXPECT_FALSE(levelUnlocked(0)) << "a present flag is not a fresh install";
  EXPECT_TRUE(open(s.ModesButtons[0]));
}

TEST_F(ModeBarTest, ALockTextIsSharedWhenTheModeUnlocksNoLaterThanThePreviousModesFirstLevel) {
  struct Case {
    int previousFirstLevel, unlockValue;
    // The previous mode's text is taken over when that mode's first level is above this mode's
    // unlock level: 6 against 5 shares it, while 5 against 5 keeps the mode's own.
    bool shared;
  } cases[] = {{6, 5, true}, {7, 5, true}, {5, 5, false}, {0, 3, false}};
  for (const Case& c : cases) {
    ModeSelection& s = build({{ModeType::Career, c.previousFirstLevel, 0, false, 1, "first"},
                              {ModeType::EasyParking, 40, c.unlockValue, false, 1, "second"}});
    // Called directly without running a frame, so the texts do not depend on a check of the modes.
    s.UpdateTextOfButtons();
    EXPECT_EQ(s.ModesButtons[1].lockText->text, c.shared ? "first" : "second")
        << c.previousFirstLevel << " / " << c.unlockValue;
  }
}

TEST_F(ModeBarTest, AModeButtonShowsOnlyItsLevelsAndBackHidesThePanel) {
  ModeSelection& s = build(kThreeModes);
  // Hidden first, so that the click has to show it.
  s.CampaignModePanel->setActive(false);
  s.ModeButtonClick(1);
  EXPECT_TRUE(s.CampaignModePanel->activeSelf());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(s.ModesButtons[i].modeLevelsObjects->activeSelf(), i == 1) << i;
  s.ModeButtonClick(-1);
  EXPECT_TRUE(s.ModesButtons[1].modeLevelsObjects->activeSelf()) << "-1 keeps the groups as they are";
  s.BackButtonFunction();
  EXPECT_FALSE(s.CampaignModePanel->activeSelf());
}

// --- ModeButton: the same rule keyed by the ModeType value and a shared unlock level ---

TEST_F(ModeBarTest, ASingleModeButtonFollowsItsSharedUnlockLevel) {
  GameObject& g = GameObject::create("HardParking");
  auto& mb = g.addComponent<ModeButton>();
  mb.modeButton = g.addComponent<platform::Button>();
  mb.modeLockObject = GameObject::create("Lock", &g.transform());
  mb.modeType = ModeType::HardParking;
  mb.firstLevelOfMode = 60;
  // The unlock level is an object shared by pointer, so a change made elsewhere reaches the button
  // at its next check.
  mb.levelUnlockValue = std::make_shared<IntValue>("HardParkingUnlock", 12);
  // No frame is run in this test; the button is checked by direct calls. Level 12 is not unlocked,
  // so the mode stays locked, while the missing flag of mode 0 brings the fresh-install writes.
  mb.CheckStatusOfModes();
  EXPECT_TRUE(modeUnlocked(0) && levelUnlocked(0)) << "fresh install";
  EXPECT_FALSE(mb.modeButton->interactable);
  EXPECT_TRUE(mb.modeLockObject->activeSelf());
  ProgressManager::SetLevelUnlock(8);
  // Level 8 would not open the mode while the value is 12. Lowering it to 8 makes it match the
  // level just unlocked.
  mb.levelUnlockValue->SetValue(8); // a remote change to the shared value
  mb.CheckStatusOfModes();
  EXPECT_TRUE(mb.modeButton->interactable);
  EXPECT_FALSE(mb.modeLockObject->activeSelf());
  EXPECT_TRUE(modeUnlocked(static_cast<int>(ModeType::HardParking)));
  EXPECT_FALSE(modeUnlocked(1));
  EXPECT_TRUE(levelUnlocked(60));
}

// --- LevelButton ---

class LevelButtonTest : public levelselect_testing::StoreEngineTest {
protected:
  LevelButtonTest() {
    GameObject& m = GameObject::create("Menu");
    menu = &m.addComponent<MainMenuScript>();
    // No level has this number, so a click that reaches the menu always shows as a change.
    menu->selectedLevel = -1;
  }
  // Returns the button still inactive. A test first sets the remaining fields and the stored
  // flags, then activates the object, which makes the button read them. index is the level number
  // over all modes, position the place in the mode's own list.
  LevelButton& make(int index, ModeType type = ModeType::Career, int position = 0) {
    GameObject& g = GameObject::create("Level");
    g.setActive(false);
    auto& b = g.addComponent<LevelButton>();
    b.menuScript = *menu;
    b.theButton = g.addComponent<platform::Button>();
    b.lockImage = GameObject::create("Lock", &g.transform()).addComponent<platform::Image>();
    b.tickImage = GameObject::create("Tick", &g.transform()).addComponent<platform::Image>();
    b.LevelNumber = GameObject::create("Number", &g.transform()).addComponent<platform::Text>();
    b.LevelText = GameObject::create("Caption", &g.transform()).addComponent<platform::Text>();
    b.buildIndexOfLevel = index;
    b.modeType = type;
    b.myScrollVal = position;
    return b;
  }
  MainMenuScript* menu = nullptr;
};

TEST_F(LevelButtonTest, TheNumberLabelCountsFromOne) {
  struct Case {
    int index;
    const char* label;
  } cases[] = {{0, "LEVEL 1"}, {9, "LEVEL 10"}, {39, "LEVEL 40"}};
  // The number shown is the index plus one, so index 9 reads LEVEL 10, while the caption is copied
  // unchanged.
  for (const Case& c : cases) {
    LevelButton& b = make(c.index);
    b.LevelTextToDisplay = "CITY";
    b.gameObject().setActive(true);
    EXPECT_EQ(b.LevelNumber->text, c.label);
    EXPECT_EQ(b.LevelText->text, "CITY");
  }
}

TEST_F(LevelButtonTest, TickAndLockFollowTheStoredFlags) {
  struct Case {
    bool unlocked, completed, alwaysUnlocked;
    // The lock goes by the unlocked flag and the tick by the completed one. alwaysUnlocked opens a
    // level that has no flag and also stores the flag.
    bool tick, lock;
  } cases[] = {
      {false, false, false, false, true},
      {true, false, false, false, false},
      {true, true, false, true, false},
      {false, false, true, false, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    // A new level for each case, because the flags stored for one case would still be there for
    // the next.
    ++index;
    if (c.unlocked) ProgressManager::SetLevelUnlock(index);
    if (c.completed) ProgressManager::SetLevelComplete(index);
    LevelButton& b = make(index);
    b.alwaysUnlocked = c.alwaysUnlocked;
    b.gameObject().setActive(true);
    EXPECT_EQ(b.tickImage->gameObject().activeSelf(), c.tick) << index;
    EXPECT_EQ(b.lockImage->gameObject().activeSelf(), c.lock) << index;
    EXPECT_EQ(b.theButton->interactable, !c.lock) << index;
    if (c.alwaysUnlocked) {
      EXPECT_TRUE(levelUnlocked(index)) << "stored for good";
    }
  }
}

TEST_F(LevelButtonTest, ALockedLevelIgnoresItsClick) {
  // An accepted click on a career level would clear this flag, so finding it still on shows that
  // the click was ignored.
  ProgressManager::SetInfiniteDrive(true);
  LevelButton& b = make(7);
  b.gameObject().setActive(true);
  // Called directly, past the button's interactable state, so the handler itself has to refuse a
  // locked level.
  b.LevelClicked();
  EXPECT_EQ(menu->selectedLevel, -1);
  EXPECT_TRUE(flag(PrefKeys::kInfiniteDrive)) << "nothing is rewritten";
  EXPECT_FALSE(store.hasKey(PrefKeys::ModeLevels(ModeType::Career)));
}

TEST_F(LevelButtonTest, AClickMarksExactlyTheClickedLevelsModeAndItsPosition) {
  struct Case {
    ModeType mode;
    bool infinite, multiplayer, freeRoam;
  } cases[] = {
      {ModeType::Career, false, false, false},      {ModeType::InfiniteDrive, true, false, false},
      {ModeType::Multiplayer, false, true, false},  {ModeType::FreeRoam, false, false, true},
      {ModeType::EasyParking, false, false, false}, {ModeType::StuntMode, false, false, false},
  };
  int index = 10;
  for (const Case& c : cases) {
    // Every flag is left on by an earlier choice.
    ProgressManager::SetInfiniteDrive(true);
    ProgressManager::SetMultiplayer(true);
    ProgressManager::SetFreeRoam(true);
    ++index;
    // A locked level would ignore its click and leave all three flags on.
    ProgressManager::SetLevelUnlock(index);
    LevelButton& b = make(index, c.mode, 3);
    b.ModeTracksType = InfinteModeTracksType::Snow;
    b.gameObject().setActive(true);
    b.LevelClicked();
    const std::string mode = EnumName(c.mode);
    EXPECT_EQ(menu->selectedLevel, index) << mode;
    EXPECT_EQ(flag(PrefKeys::kInfiniteDrive), c.infinite) << mode;
    EXPECT_EQ(flag(PrefKeys::kMultiplayer), c.multiplayer) << mode;
    EXPECT_EQ(flag(PrefKeys::kFreeRoam), c.freeRoam) << mode;
    // The position 3 is stored, not the level number, which runs from 11 to 16 here.
    EXPECT_EQ(ProgressManager::getSelectedLevelOfMode(c.mode), 3) << mode;
    if (c.infinite) {
      // The location is stored as the name of the track type; it is checked for infinite drive
      // alone.
      EXPECT_EQ(ProgressManager::GetInfiniteDriveLocation(), "Snow");
    }
  }
}

// --- FocusOnSelectedLevel ---

class FocusTest : public levelselect_testing::StoreEngineTest {
protected:
  // Runs the clock on to `at` seconds after `from`.
  void until(double from, double at) {
    // Works from the clock's present time, so the overshoot of whole frames does not add up over
    // several calls. A moment already past runs nothing.
    const double left = from + at - engine::Time::time();
    if (left > 0) seconds(left);
  }
};

TEST_F(FocusTest, TheListGlidesFromWhereItIsToTheChosenLevelAfterAPauseWithoutAJump) {
  // 0 is the top of the list. The first few levels are in view from the top.
  struct Case {
    int stored, total;
    // The target is stored / total, so 30 of 40 gives 0.75. Level 4 of 20 would give 0.2 but
    // counts as in view and gives 0. The glide lasts 1 - target seconds whatever the start: 0.25 s
    // for a target of 0.75.
    float start, target, seconds;
  } cases[] = {{4, 20, 0.3f, 0.0f, 1.0f},  {10, 20, 0.0f, 0.5f, 0.5f},   {0, 40, 1.0f, 0.0f, 1.0f},
               {20, 40, 0.8f, 0.5f, 0.5f}, {30, 40, 0.2f, 0.75f, 0.25f}, {5, 10, 0.5f, 0.5f, 0.5f}};
  // The ease-in-back curve first pulls back a little against its direction. The clamp keeps that
  // within the bar's range: a glide from 0 to 0.5 stays at 0 during the pull-back.
  const auto along = [](const Case& c, float t) {
    const float v = c.start + (c.target - c.start) * platform::evaluateEase(platform::Ease::InBack, t);
    return std::clamp(v, 0.0f, 1.0f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " of " + std::to_string(c.total));
    // Stored before the list is activated, so that the component finds the choice when it wakes.
    ProgressManager::setSelectedLevelOfMode(ModeType::EasyParking, c.stored);
    GameObject& g = GameObject::create("List");
    g.setActive(false);
    auto& bar = g.addComponent<platform::Scrollbar>();
    bar.setValue(c.start);
    auto& focus = g.addComponent<FocusOnSelectedLevel>();
    focus.myScrollBar = bar;
    focus.myTotalLevels = c.total;
    focus.myModeType = ModeType::EasyParking;
    g.setActive(true);
    const double opened = engine::Time::time();
    // Through the pause the list stays where it was.
    for (double at : {0.0, 0.4, FocusOnSelectedLevel::kDelaySeconds - 0.05}) {
      until(opened, at);
      EXPECT_NEAR(bar.value(), c.start, 1e-4f) << "at " << at << " s";
    }
    // Then along the ease-in-back curve, from where it was to the chosen level.
    // (Within a frame either side: the clock moves in whole frames.)
    for (float t : {0.5f, 0.9f}) {
      until(opened, FocusOnSelectedLevel::kDelaySeconds + t * c.seconds);
      // The part of the glide the clock has really covered, which may be a little beyond t.
      const float now =
          static_cast<float>((engine::Time::time() - opened - FocusOnSelectedLevel::kDelaySeconds) / c.seconds);
      // One frame as a part of this glide: the shorter the glide, the wider the allowed band.
      const float frame = engine::Time::deltaTime() / c.seconds;
      const float a = along(c, std::max(0.0f, now - frame)), b = along(c, std::min(1.0f, now + frame));
      // The glide may run up or down the bar, so the two curve values are ordered before they
      // serve as bounds.
      EXPECT_GE(bar.value(), std::min(a, b) - 1e-4f) << t << " of the glide";
      EXPECT_LE(bar.value(), std::max(a, b) + 1e-4f) << t << " of the glide";
    }
    until(opened, FocusOnSelectedLevel::kDelaySeconds + c.seconds + 0.05);
    EXPECT_NEAR(bar.value(), c.target, 1e-4f) << "at the end";
    // Removes this list, so that it is not still running during the next case.
    engine::destroyImmediate(&g);
  }
}

} // namespace
