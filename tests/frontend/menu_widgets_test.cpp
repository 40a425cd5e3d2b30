// The small menu widgets: colour toggle, slide show, picture stepper, store-page button and
// the widget that takes no touches while inactive.

#include <gtest/gtest.h>

#include "frontend/cross_promo_button.h"
#include "frontend/ignore_ui_raycast_when_inactive.h"
#include "frontend/sprite_change_tween.h"
#include "frontend/sprite_changer.h"
#include "frontend/toggle_color.h"
#include "menu_fixture.h"
#include "platform/animation.h"

using namespace menu_test;

namespace {

class MenuWidgetsTest : public MenuSceneFixture {
protected:
  // Each call creates a canvas of its own, so a test may ask for the same image name again and
  // again.
  platform::Image& image(const char* name) {
    auto& canvas = platform::Canvas::create("WidgetCanvas");
    return platform::widgets::panel(canvas.transform(), name, {0.5f, 0.5f}, {0, 0}, {100, 100},
                                    platform::colors::white);
  }
};

TEST_F(MenuWidgetsTest, ToggleColorFlipsTheAnimatorFlagAndThePaint) {
  platform::Image& img = image("Toggle");
  auto& anim = img.gameObject().addComponent<platform::Animator>();
  auto& t = img.gameObject().addComponent<toggle_color>();
  t.color1 = {1, 0, 0, 1};
  t.color2 = {0, 0, 1, 1};
  frames(1);
  t.color_change();
  EXPECT_TRUE(t.changeColor);
  EXPECT_TRUE(anim.getBool("isChange"));
  t.color_change();
  EXPECT_FALSE(anim.getBool("isChange"));
  // The flag is back on after this third change, which gives reset_anim something to clear.
  t.color_change();
  t.reset_anim();
  EXPECT_FALSE(t.changeColor);
  EXPECT_FALSE(anim.getBool("isChange"));

  // modifyColor starts off, so the first call paints color2 and the second returns to color1. The
  // third leaves color2 showing, so that reset_color has a change to undo.
  t.modify_color();
  EXPECT_EQ(img.color, t.color2);
  t.modify_color();
  EXPECT_EQ(img.color, t.color1);
  t.modify_color();
  t.reset_color();
  EXPECT_FALSE(t.modifyColor);
  EXPECT_EQ(img.color, t.color1);
}

TEST_F(MenuWidgetsTest, TheSlideShowFadesEachPictureInHoldsAndFadesOutThenMovesOn) {
  platform::Image& img = image("Slides");
  auto& show = img.gameObject().addComponent<SpriteChangeTween>();
  show.image = &img;
  show.allSprites = {"Star", "Coin", "Heart"};
  frames(1);
  EXPECT_EQ(img.sprite, "Star");
  // The waits add up along a cycle of three seconds: half visible at 0.5 s, full at 1.5 s, half
  // again at 2.5 s, and the next picture by 3.1 s.
  seconds(0.5);
  EXPECT_NEAR(img.color.w, 0.5f, 0.05f);
  seconds(1.0);
  EXPECT_NEAR(img.color.w, 1.0f, 0.01f);
  seconds(1.0);
  EXPECT_NEAR(img.color.w, 0.5f, 0.05f);
  seconds(0.6);
  EXPECT_EQ(img.sprite, "Coin");
  // This reaches 9.1 s, just past three cycles of 3 s, so all three pictures have been shown and
  // the first is back.
  seconds(6.0);
  EXPECT_EQ(img.sprite, "Star"); // after the last, the first again
}

TEST_F(MenuWidgetsTest, ARandomSlideShowNeverStartsOnTheLastPicture) {
  // The start is random, so one run proves little. If all three pictures were equally likely to
  // start, 30 runs without the last one would have a chance of (2/3)^30, about five in a million.
  for (int run = 0; run < 30; ++run) {
    platform::Image& img = image("Slides");
    auto& show = img.gameObject().addComponent<SpriteChangeTween>();
    show.image = &img;
    show.randomOrder = true;
    show.allSprites = {"Star", "Coin", "Heart"};
    frames(1);
    EXPECT_NE(show.index(), 2);
  }
  platform::Image& one = image("One");
  auto& single = one.gameObject().addComponent<SpriteChangeTween>();
  single.image = &one;
  single.randomOrder = true;
  // With one picture the first is also the last, so the rule against starting on the last must
  // give way and the index must be 0.
  single.allSprites = {"Star"};
  frames(1);
  EXPECT_EQ(single.index(), 0);
}

TEST_F(MenuWidgetsTest, SpriteChangerStepsThroughItsPicturesAndWraps) {
  platform::Image& img = image("Changer");
  auto& c = img.gameObject().addComponent<SpriteChanger>();
  // Two pictures are enough to see both a plain step, from 0 to 1, and the wrap from 1 to 0.
  c.imagesList = {"Star", "Coin"};
  frames(1);
  EXPECT_EQ(img.sprite, "Star");
  c.NextImage();
  EXPECT_EQ(img.sprite, "Coin");
  c.NextImage();
  EXPECT_EQ(img.sprite, "Star");
}

TEST_F(MenuWidgetsTest, CrossPromoOpensTheOtherGamesStorePage) {
  engine::GameObject& go = engine::GameObject::create("Promo");
  auto& promo = go.addComponent<CrossPromoButton>();
  promo.bundleID = "com.example.other";
  engine::LogCapture log;
  promo.HandleClick();
  EXPECT_TRUE(log.contains("market://details?id=com.example.other"));
}

TEST_F(MenuWidgetsTest, AnInactiveWidgetTakesNoTouches) {
  platform::Image& img = image("Catcher");
  img.gameObject().addComponent<IgnoreUiRaycastWhenInactive>();
  frames(1);
  EXPECT_TRUE(img.raycastTarget);
  img.gameObject().setActive(false);
  // No frame runs after setActive, so the widget must react to the change of state itself and not
  // wait for an update.
  EXPECT_FALSE(img.raycastTarget);
  img.gameObject().setActive(true);
  EXPECT_TRUE(img.raycastTarget);
}

TEST_F(MenuWidgetsTest, TheMenuUsesItsWidgets) {
  MainMenuScript& m = openMenu();
  auto* promo = m.playScreenCanvas->transform().findDeep("MoreGames")->gameObject().getComponent<CrossPromoButton>();
  ASSERT_NE(promo, nullptr);
  EXPECT_FALSE(promo->bundleID.empty());
  EXPECT_NE(m.buyButton->getComponent<IgnoreUiRaycastWhenInactive>(), nullptr);
  auto* row = m.settingsScreenCanvas->transform().findDeep("Sound")->gameObject().getComponent<toggle_color>();
  ASSERT_NE(row, nullptr);
  auto* slides = m.loadingScrenCanvas->transform().find("Picture")->gameObject().getComponent<SpriteChangeTween>();
  ASSERT_NE(slides, nullptr);
  EXPECT_GE(slides->allSprites.size(), 2u);
}

} // namespace
