// Every way from a level back to the main menu shows the loading screen and loads the menu.

#include <functional>
#include <gtest/gtest.h>

#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

struct MenuPath {
  const char* name;
  int level;
  std::function<void(GameControllerScript&)> take;
};

class GameplayMenuPathTest : public testing_support::GameplaySceneFixture,
                             public ::testing::WithParamInterface<MenuPath> {
protected:
  GameplayMenuPathTest() {
    // Until the menu is built, a bare scene stands at its index.
    if (!SceneManager::hasScene(MTS::MAINMENU_INDEX))
      SceneManager::registerScene(MTS::MAINMENU_INDEX, "Menu", [] { GameObject::create("MenuRoot"); });
  }
};

TEST_P(GameplayMenuPathTest, ShowsTheLoadingScreenAndLoadsTheMenu) {
  GameControllerScript& gc = play(GetParam().level);
  ASSERT_TRUE(gc.loadingScreen);
  gc.loadingScreen->setActive(false);
  GetParam().take(gc);
  EXPECT_TRUE(gc.loadingScreen->activeSelf());
  frames(10);
  EXPECT_EQ(SceneManager::activeScene().buildIndex, MTS::MAINMENU_INDEX);
}

// The last level of a mode, where the clear dialogue's "Next level" has no level of that mode
// to go to (the next record belongs to another mode).
constexpr int kLastCareerLevel = 39;
constexpr int kLastEasyParkingLevel = 49;

INSTANTIATE_TEST_SUITE_P(Paths, GameplayMenuPathTest,
                         ::testing::Values(MenuPath{"Pause", 0, [](GameControllerScript& gc) { gc.pauseElements(0); }},
                                           MenuPath{"Clear", 0, [](GameControllerScript& gc) { gc.levelClearMenu(0); }},
                                           MenuPath{"NextAfterTheLast", kLastCareerLevel,
                                                    [](GameControllerScript& gc) { gc.levelClearMenu(2); }},
                                           MenuPath{"NextAfterTheLastEasyParking", kLastEasyParkingLevel,
                                                    [](GameControllerScript& gc) { gc.levelClearMenu(2); }},
                                           MenuPath{"Failure", 0, [](GameControllerScript& gc) { gc.gameOverMenu(0); }},
                                           MenuPath{"GoToLevelZero", 0,
                                                    [](GameControllerScript& gc) { gc.GoToLevel(0); }}),
                         [](const ::testing::TestParamInfo<MenuPath>& info) { return std::string(info.param.name); });

} // namespace
