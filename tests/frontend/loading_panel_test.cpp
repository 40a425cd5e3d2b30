// The loading panel's timings, its bar and picture, and the button that loads behind it.

#include <gtest/gtest.h>
#include <set>

#include "frontend/frontend_fixture.h"
#include "frontend/loading_call_button.h"
#include "frontend/loading_panel_show_hide.h"
#include "platform/ui.h"

using namespace engine;

namespace {

// Builds the panel by hand from a canvas object holding a bar, a picture and a text. The
// LoadingPanelShowHide component sits on an object of its own outside that canvas, so hiding the
// canvas does not deactivate the component that times it.
class LoadingPanelTest : public testing_support::FrontEndTest {
protected:
  LoadingPanelTest() {
    GameObject& canvasObj = GameObject::create("Canvas");
    canvasObj.addComponent<platform::Canvas>();
    canvas = &GameObject::create("Panel", &canvasObj.transform());
    GameObject& barObj = GameObject::create("Bar", &canvas->transform());
    slider = &barObj.addComponent<platform::Slider>();
    bar = &barObj.addComponent<TweenSliderVal>();
    bar->theSlider = slider;
    // Shorter than the panel's ShowTime of 3 s, so the bar stands full for the last second.
    bar->timeToFill = 2.0f;
    GameObject& pictureObj = GameObject::create("Picture", &canvas->transform());
    image = &pictureObj.addComponent<platform::Image>();
    picture = &pictureObj.addComponent<RandomSpriteOnEnable>();
    picture->image = image;
    picture->allSprites = {"Star", "Coin", "Fallback"};
    text = &GameObject::create("Text", &canvas->transform()).addComponent<platform::Text>();
    canvas->setActive(false);

    // Wired while inactive, as a scene build does, so it listens to its channel once enabled.
    GameObject& panelObj = GameObject::create("LoadingPanel");
    panelObj.setActive(false);
    panel = &panelObj.addComponent<LoadingPanelShowHide>();
    panel->ShowTime = 3.0f;
    panel->thisCanvas = canvas;
    panel->theLoadingText = text;
    panel->tweenSliderVal = bar;
    panel->randomSprite = picture;
    channel = std::make_shared<GameEvent>("showLoading");
    panel->listener.Event_ = channel;
    panelObj.setActive(true);
    frames(1);
  }
  GameObject* canvas = nullptr;
  platform::Slider* slider = nullptr;
  TweenSliderVal* bar = nullptr;
  platform::Image* image = nullptr;
  RandomSpriteOnEnable* picture = nullptr;
  platform::Text* text = nullptr;
  LoadingPanelShowHide* panel = nullptr;
  std::shared_ptr<GameEvent> channel;
};

TEST_F(LoadingPanelTest, ShowsForItsTimeWithAFillingBarThenHidesAndResetsTheText) {
  panel->ShowPanel("Loading level 3...");
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_EQ(text->text, "Loading level 3...");
  // One second of a two-second fill is half the bar.
  seconds(1.0);
  EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
  seconds(1.1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_TRUE(canvas->activeSelf());
  // 1.0 + 1.1 + 0.95 = 3.05 s, just past ShowTime.
  seconds(0.95);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_EQ(text->text, "Loading...");
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(LoadingPanelTest, AGivenTimeReplacesShowTimeForThatShowOnly) {
  panel->ShowPanel(1.0f);
  // Checks at 0.9 s and 1.05 s bracket the given second.
  seconds(0.9);
  EXPECT_TRUE(canvas->activeSelf());
  seconds(0.15);
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_FLOAT_EQ(panel->ShowTime, 3.0f);
}

TEST_F(LoadingPanelTest, ASecondShowRestartsTheFillButTheEarlierHideStillRuns) {
  panel->ShowPanel();
  // 1.5 s of a 2 s fill is about 0.75, well clear of the 0.6 below.
  seconds(1.5);
  const float before = slider->value();
  EXPECT_GT(before, 0.6f);
  panel->ShowPanel();
  EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "the running fill is completed and started again from 0";
  // The second show alone would last until 4.5 s, so a hidden canvas at 3.1 s can come only from
  // the first show's hide.
  seconds(1.6); // 3.1 s after the first show
  EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(LoadingPanelTest, RaisingItsChannelShowsThePanel) {
  channel->Raise();
  // No frame has run since Raise, so the panel must open within the call itself.
  EXPECT_TRUE(canvas->activeSelf());
  seconds(3.1);
  EXPECT_FALSE(canvas->activeSelf());
}

TEST_F(LoadingPanelTest, ThePictureIsNeverTheLastOfTheList) {
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    picture->RandomizeSprite();
    seen.insert(image->sprite);
  }
  // Comparing whole sets checks two things: the last entry never came up, and both others did.
  EXPECT_EQ(seen, (std::set<std::string>{"Star", "Coin"}));
  // With one picture index 0 is the only choice, and with two, leaving out the last again leaves
  // 0.
  for (int count : {1, 2})
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomSpriteOnEnable::pickIndex(count), 0);
}

TEST_F(LoadingPanelTest, StoppingTheBarEmptiesIt) {
  bar->StartFill();
  seconds(0.5);
  EXPECT_TRUE(bar->filling());
  bar->StopFill();
  EXPECT_FALSE(bar->filling());
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  // Time runs on after the stop to show that no leftover fill moves the bar again.
  seconds(0.5);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(LoadingPanelTest, TheLoadingButtonRunsItsCallsOnceThePanelHasHadItsTime) {
  auto& button = GameObject::create("PlayButton").addComponent<LoadingCallButton>();
  button.loadingPanelShowHide = panel;
  button.toShowText = "Opening the garage...";
  int calls = 0;
  // Adding 1 and 10 tells the calls apart: a total of 11 means each ran once. The sum does not
  // show their order.
  button.toCallAfterLoading = {[&calls] { ++calls; }, [&calls] { calls += 10; }};
  button.CallLoadingPanel();
  EXPECT_EQ(text->text, "Opening the garage...");
  // 2.9 s and then 3.1 s lie on either side of the panel's ShowTime.
  seconds(2.9);
  EXPECT_EQ(calls, 0);
  seconds(0.2);
  EXPECT_EQ(calls, 11);

  // An empty text makes the panel use its default one. The first show has already ended here, so
  // its hide cannot cut this one short.
  button.toShowText.clear();
  button.CallLoadingPanel(1.0f);
  EXPECT_EQ(text->text, "Loading...");
  seconds(1.05);
  EXPECT_EQ(calls, 22);
  EXPECT_FALSE(canvas->activeSelf());
}

} // namespace
