// The rewarded placements end to end on the house network: the player presses the button, a
// video plays with its countdown, and the scene then alive grants the placement's reward once
// for a video watched to the end, and nothing for one closed early.

#include <gtest/gtest.h>
#include <string>

#include "ad_orchestrator_fixture.h"
#include "core/developer_mode.h"
#include "core/game_controller_script.h"
#include "core/mts.h"
#include "core/progress_manager.h"
#include "frontend/main_menu_script.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "scenes/scene_registry.h"

using namespace engine;
using platform::AdNetworkSdk;

namespace {

class AdRewardPathsTest : public testing_support::AdOrchestratorFixture {
protected:
  static constexpr int kMenuRewardCash = 2000;

  AdRewardPathsTest() {
    GameControllerScript::isOldTruckLevel = false;
    DeveloperMode::setEnabled(false);
    VehicleSettings::reset();
    scenes::registerAllScenes();
  }
  ~AdRewardPathsTest() override {
    engine_.reset();
    VehicleSettings::reset();
  }
  GameControllerScript& play(int level) {
    ProgressManager::SetSelectedLevel(level);
    SceneManager::loadScene(MTS::GAMESCENE_INDEX);
    seconds(1.0);
    return *GameControllerScript::instance;
  }
  // A pointer press and release at the middle of a widget, as the player would.
  void click(const std::string& path) {
    GameObject* widget = GameObject::find(path);
    ASSERT_NE(widget, nullptr) << path;
    ASSERT_TRUE(widget->activeInHierarchy()) << path;
    platform::EventSystem::click(platform::RectTransform::of(*widget).screenRect().center());
    frames(2);
  }
  // Waits for the requested video, checks its countdown, then watches it or closes it early.
  void watchVideo(bool toTheEnd) {
    frames(1);
    const AdNetworkSdk::Showing showing = AdNetworkSdk::CurrentFullScreen();
    ASSERT_TRUE(showing.rewarded) << "no rewarded video came";
    EXPECT_GT(showing.secondsLeft, kRewardedSeconds - 0.2);
    GameObject* countdown = GameObject::find("HouseAds/FullScreenAd/Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_NE(countdown->getComponent<platform::Text>()->text.find("Reward in"), std::string::npos);
    if (toTheEnd) {
      run(kRewardedSeconds + 0.5);
    } else {
      run(1.0);
      click("HouseAds/FullScreenAd/Close");
      run(0.5);
    }
    EXPECT_FALSE(AdNetworkSdk::CurrentFullScreen().active);
  }
};

TEST_F(AdRewardPathsTest, SkipLevelThenAVideoWatchedToTheEndOpensTheNextLevel) {
  GameControllerScript& gc = play(0);
  started();
  ASSERT_FALSE(ProgressManager::GetLevelUnlocked(1));
  click("HUD/HudPanel/SkipButton");
  watchVideo(true);
  frames(2);
  EXPECT_EQ(gc.currentState, GameControllerScript::GameState::isLevelClear);
  EXPECT_TRUE(ProgressManager::GetLevelUnlocked(1));
  EXPECT_EQ(stored(PrefKeys::kRewardWacthed), 0) << "the reward was not consumed";
}

TEST_F(AdRewardPathsTest, SkipLevelThenAVideoClosedEarlyLeavesTheLevelAsItWas) {
  GameControllerScript& gc = play(0);
  started();
  click("HUD/HudPanel/SkipButton");
  watchVideo(false);
  run(1.0);
  EXPECT_EQ(gc.currentState, GameControllerScript::GameState::isGamePlay);
  EXPECT_FALSE(ProgressManager::GetLevelUnlocked(1));
}

TEST_F(AdRewardPathsTest, TheDoubleRewardPaysOncePerWatchedVideo) {
  GameControllerScript& gc = play(0);
  started();
  gc.LevelClear();
  frames(2);
  const int before = ProgressManager::GetCash();
  gc.DoubleReward();
  watchVideo(true);
  run(1.0);
  const int paid = ProgressManager::GetCash() - before;
  EXPECT_GT(paid, 0);
  gc.DoubleReward();
  watchVideo(false);
  run(1.0);
  EXPECT_EQ(ProgressManager::GetCash() - before, paid) << "a closed video paid, or the first paid twice";
}

TEST_F(AdRewardPathsTest, TheMenusRewardedCashPaysOncePerWatchedVideo) {
  SceneManager::loadScene(MTS::MAINMENU_INDEX);
  frames(2);
  started();
  MainMenuScript& menu = *MainMenuScript::instance;
  const int before = ProgressManager::GetCash();
  menu.CallVideoAds();
  watchVideo(true);
  run(1.0);
  EXPECT_EQ(ProgressManager::GetCash(), before + kMenuRewardCash);
  menu.CallVideoAds();
  watchVideo(false);
  run(1.0);
  EXPECT_EQ(ProgressManager::GetCash(), before + kMenuRewardCash);
}

} // namespace
