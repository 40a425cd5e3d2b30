// The HUD draws its widgets in hierarchy order whatever they show: sprites, plain and bold
// glyphs and solid boxes come out layered as they were listed.

#include <functional>

#include "platform/rendering.h"
#include "presentation_fixture.h"

namespace {

using platform::Color;
using presentation_test::GlTest;

class RenderHudLayers : public GlTest {
protected:
  // How many pixels of the box [x0, x1) x [y0, y1) pass the test.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(const Color&)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(pres().pixel(x, y)) ? 1 : 0;
    return n;
  }
};

bool dark(const Color& c) { return c.x < 0.2f && c.y < 0.2f && c.z < 0.2f; }
bool red(const Color& c) { return c.x > 0.8f && c.y < 0.2f && c.z < 0.2f; }
bool green(const Color& c) { return c.y > 0.8f && c.x < 0.2f && c.z < 0.2f; }
bool white(const Color& c) { return c.x > 0.8f && c.y > 0.8f && c.z > 0.8f; }

TEST_F(RenderHudLayers, LaterWidgetsCoverEarlierOnesOfAnotherKind) {
  // The canvas is 1280 x 720 units on a 160 x 120 frame; a widget's pivot is its anchor.
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  canvas.matchWidthOrHeight = 0;
  engine::Transform& root = canvas.transform();
  namespace widgets = platform::widgets;
  widgets::panel(root, "Paper", {0.5f, 0.5f}, {0, 0}, {2000, 2000}, {1, 1, 1, 1}, "Square");
  auto& ink = widgets::text(root, "Ink", "WWWW WWWW WWWW", {0.5f, 0.5f}, {0, 0}, {1200, 600}, 160, {0, 0, 0, 1});
  ink.wrap = true;
  // The right half: a red sprite over the black letters, then bold green letters over the red.
  widgets::panel(root, "Cover", {1, 0.5f}, {0, 0}, {640, 2000}, {1, 0, 0, 1}, "Square");
  auto& stamp = widgets::text(root, "Stamp", "WW WW WW", {1, 0.5f}, {-20, 0}, {600, 600}, 160, {0, 1, 0, 1});
  stamp.bold = true;
  stamp.wrap = true;
  frames(1);

  const int half = kWidth / 2, top = kHeight;
  // Left: black letters on the white paper.
  EXPECT_GT(count(0, 0, half - 2, top, dark), 0);
  EXPECT_GT(count(0, 0, half - 2, top, white), 0);
  EXPECT_EQ(count(0, 0, half - 2, top, red), 0);
  // Right: the red cover hides the black letters, the green ones lie on it.
  EXPECT_EQ(count(half + 2, 0, kWidth, top, dark), 0);
  EXPECT_EQ(count(half + 2, 0, kWidth, top, white), 0);
  EXPECT_GT(count(half + 2, 0, kWidth, top, red), 0);
  EXPECT_GT(count(half + 2, 0, kWidth, top, green), 0);
}

} // namespace
