/*
 * Drives the complete level screen from its buttons down to the stored progress. The fixture
 * builds the screen hidden and wired to a menu controller; the tests find its objects by path, put
 * progress in the store, show the screen and click, then read the widgets, the menu's
 * selectedLevel and the store. Progress has to be stored before the screen is shown, because
 * showing it is what refreshes the locks and ticks; hiding and showing it again makes it check
 * anew.
 */
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "frontend/level_button.h"
#include "frontend/main_menu_script.h"
#include "frontend/mode_button.h"
#include "frontend/mode_selection.h"
#include "levelselect_fixture.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "scenes/prefabs/level_screen.h"

using engine::GameObject;

namespace {

// The level screen as the menu builds it: under a plain canvas, wired to a menu controller.
class LevelScreenTest : public levelselect_testing::StoreEngineTest {
protected:
  LevelScreenTest() {
    platform::Presentation::install(eng(), {}); // null backends: widgets are laid out, nothing drawn
    auto& canvas = platform::Canvas::create("MenuCanvas");
    menu = &canvas.gameObject().addComponent<MainMenuScript>();
    root = &scenes::buildLevelScreen(canvas.transform(), *menu);
  }
  // The path starts below the screen's root. A wrong path throws with its text, so a renamed
  // object fails with a clear message instead of a null pointer.
  GameObject& at(const std::string& path) {
    engine::Transform* t = root->transform().find(path);
    if (!t) throw std::runtime_error("no " + path + " in the level screen");
    return t->gameObject();
  }
  // Looks in the career list only. Levels count from 0 and their objects from 1, so level(0) is
  // the object Level1.
  LevelButton& level(int number) {
    return *at("CampaignModePanel/Lists/CareerLevels/Content/Level" + std::to_string(number + 1))
                .getComponent<LevelButton>();
  }
  // The frame before the click lets the mode bar make its first check, which opens the career on a
  // fresh install. The frame after it lets the opened list start.
  void openCareer() {
    root->setActive(true);
    frames(1);
    at("Modes/Career").getComponent<platform::Button>()->click();
    frames(1);
  }

  MainMenuScript* menu = nullptr;
  GameObject* root = nullptr;
};

TEST_F(LevelScreenTest, TheScreenIsBuiltHiddenAndWiredToTheMenu) {
  EXPECT_FALSE(root->activeSelf());
  ASSERT_TRUE(menu->modeSelection);
  EXPECT_EQ(&menu->modeSelection->gameObject(), root);
  // Only the modes whose play is built have a button: the career and the two parking modes.
  ASSERT_EQ(menu->modeSelection->ModesButtons.size(), 3u);
  EXPECT_EQ(at("Modes").transform().childCount(), 3);
  // The three lists together: the career has levels 0 to 39, easy parking starts at 40 and hard
  // parking at 50.
  EXPECT_EQ(menu->modeSelection->levelButtons.size(), 60u);
  EXPECT_FALSE(store.hasKey(PrefKeys::ModeUnlocked(0))) << "nothing is stored before the screen shows";
}

TEST_F(LevelScreenTest, AFreshInstallShowsTheFirstLevelOpenAndTheRestLocked) {
  openCareer();
  EXPECT_TRUE(ProgressManager::GetModeUnlocked(0));
  EXPECT_TRUE(at("CampaignModePanel").activeSelf());
  EXPECT_TRUE(at("CampaignModePanel/Lists/CareerLevels").activeSelf());
  EXPECT_EQ(level(0).LevelNumber->text, "LEVEL 1");
  EXPECT_FALSE(level(0).lockImage->gameObject().activeSelf());
  EXPECT_FALSE(level(0).tickImage->gameObject().activeSelf());
  EXPECT_TRUE(level(1).lockImage->gameObject().activeSelf());
  EXPECT_FALSE(level(1).theButton->interactable);
  EXPECT_EQ(level(39).LevelNumber->text, "LEVEL 40");
}

TEST_F(LevelScreenTest, ACompletedLevelShowsItsTickAndTheNextOneIsOpen) {
  // With the flag of mode 0 present, the screen does not take this for a fresh install, and the
  // progress shown is what is stored here.
  ProgressManager::SetModeUnlock(0);
  ProgressManager::SetLevelUnlock(0);
  ProgressManager::SetLevelComplete(0);
  ProgressManager::SetLevelUnlock(1);
  openCareer();
  EXPECT_TRUE(level(0).tickImage->gameObject().activeSelf());
  EXPECT_FALSE(level(1).lockImage->gameObject().activeSelf());
  EXPECT_FALSE(level(1).tickImage->gameObject().activeSelf());
  EXPECT_TRUE(level(2).lockImage->gameObject().activeSelf());
}

TEST_F(LevelScreenTest, ClickingACareerLevelAfterAnInfiniteDriveOneClearsTheModeFlags) {
  ProgressManager::SetInfiniteDrive(true);
  // Without this the click on level 1 would be ignored and the infinite-drive flag would stay on.
  ProgressManager::SetLevelUnlock(1);
  openCareer();
  level(1).theButton->click();
  EXPECT_EQ(menu->selectedLevel, 1);
  EXPECT_FALSE(ProgressManager::GetInfiniteDrive());
  EXPECT_EQ(ProgressManager::getSelectedLevelOfMode(ModeType::Career), 1);
  // A locked level's button does nothing.
  level(5).theButton->click();
  EXPECT_EQ(menu->selectedLevel, 1);
}

TEST_F(LevelScreenTest, ReopeningTheScreenRefreshesTheModeLocks) {
  openCareer();
  root->setActive(false);
  store.setInt(PrefKeys::LevelUnlocked(0), 0); // rewritten by the career's unlock rule
  // No frame follows: once the screen has been open, enabling it makes the check at once.
  root->setActive(true);
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(0));
}

TEST_F(LevelScreenTest, TheCareerListGlidesToTheLevelLastChosen) {
  // The career has 40 levels, so 20 puts the target at 20 / 40 = 0.5, the value checked at the
  // end.
  ProgressManager::setSelectedLevelOfMode(ModeType::Career, 20);
  openCareer();
  auto& list = *at("CampaignModePanel/Lists/CareerLevels").getComponent<platform::ScrollRect>();
  auto& bar = *at("CampaignModePanel/Lists/CareerLevels/Scrollbar").getComponent<platform::Scrollbar>();
  frames(1); // the rows are laid out
  // The list opens at its top and stays there through the pause: no jump to its end.
  for (double wait : {0.0, 0.3, 0.3}) {
    // The waits add up, so the last check comes 0.6 s after the first and still falls within the
    // pause.
    seconds(wait);
    EXPECT_NEAR(bar.value(), 0.0f, 1e-4f);
    // The list and its bar count in opposite directions: the top is 1 for the list and 0 for the
    // bar.
    EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-3f) << "the top of the list";
  }
  // Then it only ever moves down to the chosen level.
  float last = 0;
  // The glide starts at 0, where the pull-back of its curve is cut off, so the value may not fall
  // from one frame to the next.
  for (int i = 0; i < 40; ++i) {
    frames(1);
    EXPECT_GE(bar.value() + 1e-4f, last);
    EXPECT_LE(bar.value(), 0.5f + 1e-4f);
    last = bar.value();
  }
  EXPECT_GT(last, 0.0f) << "the glide has begun";
  // Long enough for the rest of the glide to end.
  seconds(2.0);
  EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0.5f, 1e-3f) << "the list follows its bar";
  // List and bar are tied both ways: the glide moved the list through the bar, and here the list
  // moves the bar.
  list.scroll(-10); // the wheel moves the list down
  frames(1);
  EXPECT_GT(bar.value(), 0.55f) << "the bar follows the list";
  EXPECT_NEAR(bar.value(), 1 - list.verticalNormalizedPosition(), 1e-4f);
}

TEST_F(LevelScreenTest, EachModeButtonKeepsItsOwnLockStateWiredToItsModeAndChecksWhenTheScreenShows) {
  ModeSelection& modes = *menu->modeSelection;
  // The mode bar and the button's own component both apply the unlock rule to the same button and
  // lock. They have to share the same objects and numbers, or one check could undo the other.
  for (const ModeSelection::ModeOpt& opt : modes.ModesButtons) {
    GameObject& button = opt.ModeButton->gameObject();
    SCOPED_TRACE(button.name());
    auto* own = button.getComponent<ModeButton>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->modeButton.get(), opt.ModeButton.get());
    EXPECT_EQ(own->modeLevelsObjects.get(), opt.modeLevelsObjects.get());
    EXPECT_EQ(own->modeLockObject.get(), opt.modeLockObject.get());
    EXPECT_EQ(own->lockText.get(), opt.lockText.get());
    EXPECT_EQ(own->modeType, opt.modeType);
    EXPECT_EQ(own->firstLevelOfMode, opt.firstLevelOfMode);
    ASSERT_TRUE(own->levelUnlockValue);
    EXPECT_EQ(own->levelUnlockValue->value, opt.levelUnlockValue);
    // The button is given the level buttons of the whole screen, not just those of its mode.
    EXPECT_EQ(own->levelButtons.size(), modes.levelButtons.size());
  }
  // The button's own rule runs each time the screen is shown: given a first level of its own,
  // the career button unlocks that one (the mode bar's record still says level 0).
  auto& career = *at("Modes/Career").getComponent<ModeButton>();
  career.firstLevelOfMode = 7;
  EXPECT_FALSE(ProgressManager::GetLevelUnlocked(7));
  root->setActive(true);
  frames(1);
  // Level 7 comes from the button's own rule and level 0 from the mode bar, so both checks ran.
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(7));
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(0));
  EXPECT_TRUE(career.modeButton->interactable);
  EXPECT_FALSE(career.modeLockObject->activeSelf());
}

TEST_F(LevelScreenTest, OnlyTheLevelLastChosenInItsModeBeatsItsBadge) {
  for (int chosen : {0, 3}) {
    SCOPED_TRACE(chosen);
    ProgressManager::setSelectedLevelOfMode(ModeType::Career, chosen);
    // Hidden first, because in the second round the screen is still open and would not be enabled
    // again with the new choice.
    root->setActive(false);
    openCareer();
    struct Badge {
      int level;
      GameObject* object;
      // The scale found on opening; the beat is measured against it, so the layout's own scale
      // does not matter.
      engine::Vec3 rest;
      float smallest, largest;
    };
    std::vector<Badge> badges;
    for (int n : {0, 1, 3, 39}) {
      // The badge is the button's first child, so another child placed before it would break this
      // lookup.
      GameObject& b = level(n).transform().child(0)->gameObject();
      // The extremes start out of reach, so that the first frame replaces both.
      badges.push_back({n, &b, b.transform().localScale(), 1e9f, -1e9f});
    }
    for (int i = 0; i < 120; ++i) { // two seconds: several beats
      frames(1);
      for (Badge& b : badges) {
        const float s = b.object->transform().localScale().x / b.rest.x;
        b.smallest = std::min(b.smallest, s);
        b.largest = std::max(b.largest, s);
      }
    }
    for (const Badge& b : badges) {
      SCOPED_TRACE(b.level);
      const bool beats = b.level == chosen;
      auto* animator = b.object->getComponent<platform::Animator>();
      ASSERT_NE(animator, nullptr) << "the button's first child carries the animator";
      EXPECT_EQ(animator->enabled(), beats);
      EXPECT_EQ(b.object->getComponent<platform::Image>()->enabled(), beats) << "the badge shows while it beats";
      if (beats) {
        // Both limits are needed: a badge that grew once and stayed large would pass the first
        // check alone.
        EXPECT_GT(b.largest, 1.2f) << "it grows";
        EXPECT_LT(b.smallest, 1.05f) << "and shrinks back";
      } else {
        EXPECT_NEAR(b.smallest, 1.0f, 1e-4f);
        EXPECT_NEAR(b.largest, 1.0f, 1e-4f);
      }
    }
  }
}

} // namespace

namespace {

// The parking modes on the level screen: locked until their unlock level opens, then their
// first level plays (the menu is asked to start the level of that number).
TEST_F(LevelScreenTest, TheParkingModesUnlockByTheirRuleAndTheirFirstLevelPlays) {
  struct Case {
    const char* mode;
    ModeType type;
    int unlockLevel;
    int firstLevel;
  };
  // Easy parking opens with level 5 and starts at level 40; hard parking opens with level 10 and
  // starts at level 50.
  const Case cases[] = {{"EasyParking", ModeType::EasyParking, 5, 40}, {"HardParking", ModeType::HardParking, 10, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // In the second round the screen is already open, so it is hidden first to make the modes
    // check again.
    root->setActive(false);
    root->setActive(true);
    frames(1);
    auto& button = *at(std::string("Modes/") + c.mode).getComponent<ModeButton>();
    // Hard parking is still locked in its round, although level 5 was unlocked for easy parking
    // before it.
    EXPECT_FALSE(button.modeButton->interactable) << "locked on a fresh install";
    EXPECT_TRUE(button.modeLockObject->activeSelf());
    ProgressManager::SetLevelUnlock(c.unlockLevel);
    root->setActive(false);
    root->setActive(true);
    frames(1);
    ASSERT_TRUE(button.modeButton->interactable);
    button.modeButton->click();
    frames(1);
    const std::string list = std::string("CampaignModePanel/Lists/") + c.mode + "Levels/Content/Level";
    EXPECT_TRUE(at(std::string("CampaignModePanel/Lists/") + c.mode + "Levels").activeInHierarchy());
    // Object names count from 1: for easy parking the first level, 40, is Level41 and the second
    // Level42.
    auto& first = *at(list + std::to_string(c.firstLevel + 1)).getComponent<LevelButton>();
    auto& second = *at(list + std::to_string(c.firstLevel + 2)).getComponent<LevelButton>();
    EXPECT_TRUE(second.lockImage->gameObject().activeSelf()) << "the mode opens one level at a time";
    first.theButton->click();
    EXPECT_EQ(menu->selectedLevel, c.firstLevel);
    // The menu gets the level number, such as 40, while the store keeps the place within the mode,
    // which is 0 for its first level.
    EXPECT_EQ(ProgressManager::getSelectedLevelOfMode(c.type), 0);
  }
}

} // namespace
