#include <gtest/gtest.h>
#include <string>

#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "frontend/level_button.h"
#include "frontend/main_menu_script.h"
#include "frontend/mode_selection.h"
#include "levelselect_fixture.h"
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
  GameObject& at(const std::string& path) {
    engine::Transform* t = root->transform().find(path);
    if (!t) throw std::runtime_error("no " + path + " in the level screen");
    return t->gameObject();
  }
  LevelButton& level(int number) {
    return *at("CampaignModePanel/Lists/CareerLevels/Content/Level" + std::to_string(number + 1))
                .getComponent<LevelButton>();
  }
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
  // Only the modes whose play is built have a button: today the career.
  ASSERT_EQ(menu->modeSelection->ModesButtons.size(), 1u);
  EXPECT_EQ(at("Modes").transform().childCount(), 1);
  EXPECT_EQ(menu->modeSelection->levelButtons.size(), 40u);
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
  root->setActive(true);
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(0));
}

TEST_F(LevelScreenTest, TheCareerListGlidesToTheLevelLastChosen) {
  ProgressManager::setSelectedLevelOfMode(ModeType::Career, 20);
  openCareer();
  auto& list = *at("CampaignModePanel/Lists/CareerLevels").getComponent<platform::ScrollRect>();
  auto& bar = *at("CampaignModePanel/Lists/CareerLevels/Scrollbar").getComponent<platform::Scrollbar>();
  frames(1); // the rows are laid out
  EXPECT_LT(list.verticalNormalizedPosition(), 0.01f) << "first the end of the list";
  seconds(2.0);
  EXPECT_NEAR(bar.value(), 0.5f, 1e-3f);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0.5f, 1e-3f) << "the list follows its bar";
  list.scroll(-10); // the wheel moves the list down
  frames(1);
  EXPECT_GT(bar.value(), 0.55f) << "the bar follows the list";
  EXPECT_NEAR(bar.value(), 1 - list.verticalNormalizedPosition(), 1e-4f);
}

} // namespace
