// The menu's loading screen in the real menu scene: a loading panel whose bar shows the scene
// load's progress frame by frame, and a way back when nothing loads behind it.

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "frontend/loading_panel_show_hide.h"
#include "frontend/tween_slider_val.h"
#include "menu_fixture.h"
#include "platform/ui.h"

using namespace menu_test;

namespace {

class MenuLoadingTest : public MenuSceneFixture {
protected:
  platform::Slider& bar() { return *menu().loadingPanel->tweenSliderVal->theSlider; }
  platform::Image& emblem() { return *menu().loadingPanel->randomSprite->image; }
  // To the vehicle selection for a level, with the owned first bus on show.
  MainMenuScript& toVehicleSelection() {
    MainMenuScript& m = openMenu();
    m.playScreenOptions(4);
    m.selectLevel(0);
    m.levelScreenOption(0);
    return m;
  }
};

struct Sample {
  bool panelShown;
  float bar;
  float progress;
  std::string text;
};

TEST_F(MenuLoadingTest, PlayShowsTheLoadingPanelWithTheSceneLoadsProgressUntilTheLevelReplacesTheMenu) {
  MainMenuScript& m = toVehicleSelection();
  ASSERT_TRUE(m.loadingPanel);
  m.carSelectionOptions(1);
  ASSERT_NE(m.sceneLoad(), nullptr);
  EXPECT_TRUE(m.loadingPanel->shown());
  const std::vector<std::string>& pictures = m.loadingPanel->randomSprite->allSprites;
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), emblem().sprite), pictures.end()) << emblem().sprite;

  // A frame draws the progress the load had when the frame began (it advances at the frame's end).
  std::vector<Sample> samples;
  for (int i = 0; i < 30 && activeScene() == MTS::MAINMENU_INDEX; ++i) {
    const float progress = m.sceneLoad()->progress();
    frames(1);
    if (activeScene() != MTS::MAINMENU_INDEX) break;
    samples.push_back({shown(m.loadingScrenCanvas), bar().value(), progress, m.loadingText->text});
  }
  EXPECT_EQ(activeScene(), MTS::GAMESCENE_INDEX);
  ASSERT_FALSE(samples.empty()) << "the load went by without a frame of the loading screen";
  EXPECT_GT(samples.back().progress, 0.0f) << "no frame showed the load under way";
  float last = -1;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.text);
    EXPECT_TRUE(s.panelShown);
    // The bar shows what is loaded: never less, and no more than the slow timed fill adds.
    EXPECT_GE(s.bar + 1e-4f, s.progress);
    EXPECT_LE(s.bar, s.progress + 0.05f);
    EXPECT_GT(s.bar, last);
    last = s.bar;
    EXPECT_EQ(s.text, "Loading... " + std::to_string(static_cast<int>(s.progress * 100.0f)) + "%");
  }
}

TEST_F(MenuLoadingTest, ALoadingScreenWithNothingToLoadGoesBackToTheVehicleSelectionAfterItsTime) {
  MainMenuScript& m = toVehicleSelection();
  // The portrait parking game is not in this build: its play asks for a scene that never comes.
  ASSERT_FALSE(engine::SceneManager::hasScene(MTS::PORTRAITPARKING_INDEX));
  m.SelectPortraitModeLevel(0);
  m.carSelectionOptions(1);
  EXPECT_EQ(m.state(), State::LoadingScreen);
  EXPECT_TRUE(shown(m.loadingScrenCanvas));
  seconds(m.loadingPanel->ShowTime - 0.5);
  EXPECT_EQ(m.state(), State::LoadingScreen) << "the panel has its time first";
  seconds(1.0);
  EXPECT_EQ(activeScene(), MTS::MAINMENU_INDEX);
  EXPECT_EQ(m.state(), State::VehicleSelectionScreen);
  EXPECT_TRUE(shown(m.vehicleSelectionCanvas));
  EXPECT_FALSE(shown(m.loadingScrenCanvas));
  EXPECT_EQ(bar().value(), 0.0f);
  EXPECT_EQ(m.loadingText->text, LoadingPanelShowHide::kDefaultText);
}

} // namespace
