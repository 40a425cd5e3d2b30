// Pixels of the offscreen renderer: meshes, hidden renderers, fills, cameras, textures.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/rendering.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using platform::Color;
using platform::MeshRenderer;
using platform::PrimitiveShape;
using presentation_test::GlTest;

// With this shader the material's colour reaches the pixels without any light in the scene, so
// tests can compare channels with the colour they passed in.
platform::MaterialRef unlit(const char* name, Color c) {
  auto m = platform::Materials::create(name, c);
  m->shader = "Unlit/Color";
  return m;
}

// The engine holds the new object and the caller gets a reference to its renderer. A test that
// needs the spot again must destroy the object itself.
MeshRenderer& box(Vec3 pos, platform::MaterialRef m, Vec3 scale = {1, 1, 1}) {
  GameObject& go = GameObject::create("Box");
  go.transform().setPosition(pos);
  go.transform().setLocalScale(scale);
  return go.addComponent<MeshRenderer>(platform::Mesh::primitive(PrimitiveShape::Box), std::move(m));
}

class RenderPixels : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    // Render settings outlive a test, so they go back to their defaults, with fog off to keep the
    // colours as the materials give them.
    platform::RenderSettings::current() = {};
    platform::RenderSettings::current().fog = false;
  }
  // Materials are found by name and several tests create one called "Red", so the set goes back to
  // the built-in ones after a test.
  void TearDown() override { platform::Materials::resetToBuiltIns(); }
};

TEST_F(RenderPixels, RedBoxInFrontOfTheCameraColoursTheCentre) {
  camera();
  box({0, 0, 5}, unlit("Red", {1, 0, 0, 1}));
  frames(1);
  const Color c = centre();
  EXPECT_GT(c.x, 0.9f);
  EXPECT_LT(c.y, 0.1f);
  EXPECT_LT(c.z, 0.1f);
  // The corner shows the background: the box is small on screen.
  EXPECT_LT(pres().pixel(2, 2).x, 0.1f);
}

TEST_F(RenderPixels, LitBoxUnderTheSunStaysRedAndShaded) {
  camera();
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<platform::Light>();
  box({0, 0, 5}, platform::Materials::create("Paint", {0.9f, 0.1f, 0.1f, 1}));
  frames(1);
  const Color c = centre();
  EXPECT_GT(c.x, 0.3f);
  // Shading changes how bright the paint is, so the hue is checked by ratio: the paint has nine
  // times as much red as green or blue, and twice as much is enough here.
  EXPECT_GT(c.x, 2 * c.y);
  EXPECT_GT(c.x, 2 * c.z);
}

TEST_F(RenderPixels, BoxBehindTheCameraIsNotSeen) {
  camera();
  box({0, 0, -5}, unlit("Red", {1, 0, 0, 1}));
  frames(1);
  EXPECT_LT(centre().x, 0.1f);
}

TEST_F(RenderPixels, HiddenRendererDrawsNothing) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*hide)(MeshRenderer&);
  };
  const Case cases[] = {
      {"renderer disabled", [](MeshRenderer& r) { r.setEnabled(false); }},
      {"object inactive", [](MeshRenderer& r) { r.gameObject().setActive(false); }},
      {"no mesh", [](MeshRenderer& r) { r.setMesh(nullptr); }},
  };
  camera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer& r = box({0, 0, 5}, unlit("Red", {1, 0, 0, 1}));
    c.hide(r);
    frames(1);
    EXPECT_LT(centre().x, 0.1f);
    // The next case puts its box in the same place, so this one must be gone by then. The
    // reference r is dead after this call.
    engine::Engine::current().destroyNow(&r.gameObject());
  }
}

TEST_F(RenderPixels, MaterialColourAndSwapShowAtOnce) {
  camera();
  auto shared = unlit("Shared", {1, 0, 0, 1});
  MeshRenderer& r = box({0, 0, 5}, shared);
  frames(1);
  EXPECT_GT(centre().x, 0.9f);
  // The renderer is not told about the change: it shares this material object, so the next frame
  // has to pick up the new colour by itself.
  shared->color = {0, 1, 0, 1};
  frames(1);
  EXPECT_GT(centre().y, 0.9f);
  // Here the material itself is exchanged. The green check below makes sure that the old one is no
  // longer drawn.
  r.setMaterials({unlit("Blue", {0, 0, 1, 1})});
  frames(1);
  EXPECT_GT(centre().z, 0.9f);
  EXPECT_LT(centre().y, 0.1f);
}

TEST_F(RenderPixels, TransparentMaterialBlendsWithWhatIsBehind) {
  camera();
  box({0, 0, 8}, unlit("Red", {1, 0, 0, 1}), {4, 4, 1});
  // Tinting a clone leaves the built-in "Transparent" material as it was for other users.
  auto glass = platform::Materials::find("Transparent")->clone("Tinted");
  // Alpha 0.5 lets half of the red wall through: 0.5 * (0, 0, 1) + 0.5 * (1, 0, 0) gives (0.5, 0,
  // 0.5), the values expected at the centre.
  glass->color = {0, 0, 1, 0.5f};
  glass->shader = "Unlit/Transparent";
  box({0, 0, 4}, glass);
  frames(1);
  const Color c = centre();
  EXPECT_NEAR(c.x, 0.5f, 0.08f);
  EXPECT_NEAR(c.z, 0.5f, 0.08f);
}

TEST_F(RenderPixels, HigherDepthCameraDrawsOnTopInItsViewport) {
  camera({0, 0, 0, 1});
  box({0, 0, 5}, unlit("Red", {1, 0, 0, 1}), {20, 20, 1});
  GameObject& second = GameObject::create("Overlay");
  auto& cam = second.addComponent<engine::Camera>();
  // The greater depth makes this camera draw after the first one, whose red wall would otherwise
  // cover the right half.
  cam.depth = 1;
  cam.backgroundColor = {0, 1, 0, 1};
  // The viewport starts at half the width and is half as wide, so it covers x from 80 to 160 of
  // the 160 pixels. The samples at x 40 and 120 lie in the middle of the two halves.
  cam.rect = {0.5f, 0, 0.5f, 1};
  cam.cullingMask = 0; // sees nothing, so its background shows
  frames(1);
  EXPECT_GT(pres().pixel(kWidth / 4, kHeight / 2).x, 0.9f);     // left: the first camera
  EXPECT_GT(pres().pixel(3 * kWidth / 4, kHeight / 2).y, 0.9f); // right: the overlay
  EXPECT_LT(pres().pixel(3 * kWidth / 4, kHeight / 2).x, 0.1f);
}

TEST_F(RenderPixels, CameraIntoATextureShowsInAHudImage) {
  // The mirror camera looks at a green box; the main view has no camera, only the HUD image.
  GameObject& mirror = GameObject::create("MirrorCamera");
  auto& cam = mirror.addComponent<engine::Camera>();
  // The name "Mirror" is the link: the camera draws into the texture of that name, setSize() gives
  // it 64 x 64 pixels, and the image below shows it.
  cam.targetTexture = "Mirror";
  cam.backgroundColor = {0, 0, 0, 1};
  platform::RenderTextures::setSize("Mirror", 64, 64);
  box({0, 0, 3}, unlit("Green", {0, 1, 0, 1}), {10, 10, 1});
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  auto& img =
      platform::widgets::panel(canvas.transform(), "Mirror", {0.5f, 0.5f}, {0, 0}, {400, 300}, platform::colors::white);
  img.texture = "Mirror";
  frames(1);
  EXPECT_GT(centre().y, 0.9f);
  EXPECT_LT(pres().pixel(2, 2).y, 0.2f);
}

// Share of the pixels inside [x0,x1) x [y0,y1) whose red channel is high.
double redShare(platform::Presentation& p, int x0, int y0, int x1, int y1) {
  // readPixels() fills in the frame's size, which is needed to find a pixel in the flat array.
  int w = 0, h = 0;
  const auto px = p.readPixels(w, h);
  int red = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      ++total;
      // There are four bytes to a pixel and the top row comes first, while y counts from the
      // bottom, hence h - 1 - y. In a 160 x 120 frame the pixel (2, 0) is in row 119, and its red
      // byte is at (119 * 160 + 2) * 4 = 76168.
      if (px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4] >
          128)
        ++red;
    }
  // An empty box has no pixels to share out, so it gives 0 instead of dividing by zero.
  return total ? static_cast<double>(red) / total : 0.0;
}

TEST_F(RenderPixels, FilledImageCoversItsFillOfTheRectangle) {
  struct Case {
    const char* name;
    platform::FillMethod method;
    // For the straight fills 0 starts at the left or the bottom and 1 at the right or the top.
    int origin;
    float fill;
    // The half of the rectangle that must be covered: left, right, bottom or top.
    char side;
  };
  const Case cases[] = {
      {"horizontal from the left", platform::FillMethod::Horizontal, 0, 0.5f, 'L'},
      {"horizontal from the right", platform::FillMethod::Horizontal, 1, 0.5f, 'R'},
      {"vertical from the bottom", platform::FillMethod::Vertical, 0, 0.5f, 'B'},
      {"vertical from the top", platform::FillMethod::Vertical, 1, 0.5f, 'T'},
      {"radial half sweep", platform::FillMethod::Radial360, 0, 0.5f, 'R'},
  };
  // The canvas is 1280 x 720 units on a 160 x 120 frame; an image of 640 x 480 units covers
  // 80 x 80 pixels in the centre.
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  // Matching the width alone gives a scale of 160 / 1280 = 1/8, so the 640 x 640 units below
  // become 80 x 80 pixels. Matching the height would give 120 / 720 = 1/6 and a larger square.
  canvas.matchWidthOrHeight = 0;
  auto& img =
      platform::widgets::panel(canvas.transform(), "Bar", {0.5f, 0.5f}, {0, 0}, {640, 640}, {1, 0, 0, 1}, "Square");
  img.type = platform::ImageType::Filled;
  // The box runs from 40 to 120 across and from 20 to 100 up, exactly the image's rectangle.
  const int x0 = kWidth / 2 - 40, x1 = kWidth / 2 + 40, y0 = kHeight / 2 - 40, y1 = kHeight / 2 + 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.setFillAmount(c.fill);
    frames(1);
    // This checks how much is covered, and the switch below checks where. Neither is enough alone:
    // half the area could be on the wrong side, and a full rectangle would also cover the right
    // side. The 0.03 leaves room for the edge pixels.
    EXPECT_NEAR(redShare(pres(), x0, y0, x1, y1), 0.5, 0.03);
    const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    switch (c.side) {
    case 'L': EXPECT_GT(redShare(pres(), x0, y0, mx, y1), 0.97); break;
    case 'R': EXPECT_GT(redShare(pres(), mx, y0, x1, y1), 0.97); break;
    case 'B': EXPECT_GT(redShare(pres(), x0, y0, x1, my), 0.97); break;
    case 'T': EXPECT_GT(redShare(pres(), x0, my, x1, y1), 0.97); break;
    }
  }
  // An empty fill must not leave even a thin line, so the share has to be exactly 0.
  img.setFillAmount(0);
  frames(1);
  EXPECT_EQ(redShare(pres(), x0, y0, x1, y1), 0.0);
}

TEST_F(RenderPixels, DisabledCanvasDrawsNoWidgets) {
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  platform::widgets::panel(canvas.transform(), "Cover", {0.5f, 0.5f}, {0, 0}, {2000, 2000}, {1, 0, 0, 1}, "Square");
  frames(1);
  // Proves that the panel covers the centre while its canvas is enabled, so the dark centre below
  // comes from disabling it.
  EXPECT_GT(centre().x, 0.9f);
  canvas.setEnabled(false);
  frames(1);
  EXPECT_LT(centre().x, 0.2f);
}

TEST_F(RenderPixels, TheLastWorldStaysBehindTheUiWhileNoCameraDraws) {
  // Nothing drawn yet: the screen is the dark background.
  frames(1);
  EXPECT_LT(centre().x, 0.2f);
  // The camera is added after the first frame, because the check above needs a screen on which no
  // camera has drawn yet.
  auto& cam = GameObject::create("Camera").addComponent<engine::Camera>();
  box({0, 0, 3}, unlit("Red", {1, 0, 0, 1}), {2, 2, 1});
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  canvas.matchWidthOrHeight = 0;
  // At 1/8 scale the 160 units are 20 pixels. The pivot moved to (0, 0) puts the panel's own
  // corner on the screen's corner, so the square lies wholly on screen and covers pixel (2, 2).
  platform::widgets::panel(canvas.transform(), "Corner", {0, 0}, {0, 0}, {160, 160}, {0, 1, 0, 1}, "Square")
      .rectTransform()
      .pivot = {0, 0};
  frames(1);
  EXPECT_GT(centre().x, 0.9f);
  // The camera switched off (a paused level): the world stays, and the UI still draws on it.
  cam.setEnabled(false);
  // Several frames are drawn, so a world that survives just the first frame without a camera does
  // not pass.
  frames(3);
  EXPECT_GT(centre().x, 0.9f);
  EXPECT_GT(pres().pixel(2, 2).y, 0.9f);
  EXPECT_LT(pres().pixel(2, 2).x, 0.1f);
}

TEST_F(RenderPixels, TextFoldsAwayWithItsScaledPanel) {
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  // The panel itself is fully transparent, so any red on the frame comes from the text inside it.
  auto& panel = platform::widgets::panel(canvas.transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {1200, 600}, {0, 0, 0, 0});
  auto& text = platform::widgets::text(panel.transform(), "Text", "WWWW WWWW WWWW", {0.5f, 0.5f}, {0, 0}, {1200, 600},
                                       160, {1, 0, 0, 1});
  text.wrap = true;
  // The inner box leaves out an eighth at each side: x from 20 to 140 and y from 15 to 105.
  const int x0 = kWidth / 8, x1 = kWidth - kWidth / 8, y0 = kHeight / 8, y1 = kHeight - kHeight / 8;
  struct Case {
    engine::Vec3 scale;
    bool seen;
  };
  // A zero on either axis alone flattens the panel and must hide the text, while half size on both
  // axes must still show it. The last case also shows that the text comes back after being folded.
  const Case cases[] = {{{1, 1, 1}, true}, {{0, 1, 1}, false}, {{1, 0, 1}, false}, {{0.5f, 0.5f, 1}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << " x " << c.scale.y);
    panel.transform().setLocalScale(c.scale);
    frames(1);
    // Nothing of the text anywhere on the frame once its panel is folded.
    EXPECT_EQ(redShare(pres(), 0, 0, kWidth, kHeight) > 0.0, c.seen);
    // When the text is seen, some of it must lie inside the inner box, not just at the rim of the
    // frame.
    if (c.seen) {
      EXPECT_GT(redShare(pres(), x0, y0, x1, y1), 0.0);
    }
  }
}

TEST_F(RenderPixels, ScreenshotWritesAPng) {
  camera({0.2f, 0.4f, 0.8f, 1});
  frames(1);
  // The process id in the name keeps test processes that run side by side from overwriting each
  // other's picture.
  const auto path = std::filesystem::temp_directory_path() / ("busgame_shot_" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(pres().saveScreenshot(path.string(), error)) << error;
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // The first byte of a PNG signature is not a letter; the three after it spell the name, so the
  // comparison starts at sig + 1.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::filesystem::remove(path);
  // Writing into a folder that does not exist must fail, and the error must name the path that was
  // asked for.
  EXPECT_FALSE(pres().saveScreenshot("/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

} // namespace

namespace {

// Draws through the immediate-mode calls, whose rectangles count y downwards from the top, while
// pixel() counts it upwards from the bottom. The test below checks that the two meet.
class GuiBoxes : public engine::Behaviour {
public:
  void onGUI() override {
    platform::Gui::box({0, 0, 40, 30}, {1, 0, 0, 1}); // from the top-left corner
    platform::Gui::label({0, 60, 160, 40}, "########", 30, {0, 1, 0, 1});
  }
};

TEST_F(RenderPixels, ImmediateModeDrawingCountsFromTheTopLeft) {
  engine::GameObject::create("Gui").addComponent<GuiBoxes>();
  frames(1);
  // Row kHeight - 10 is 10 pixels below the top, inside the box's height of 30.
  EXPECT_GT(pres().pixel(10, kHeight - 10).x, 0.9f); // near the top
  EXPECT_LT(pres().pixel(10, 10).x, 0.1f);           // not at the bottom
  float green = 0;
  // Row kHeight - 75 lies inside the label, which spans 60 to 100 from the top. The whole row is
  // searched for its greenest pixel, since a fixed x could fall between two glyphs.
  for (int x = 0; x < kWidth; ++x) green = std::max(green, pres().pixel(x, kHeight - 75).y);
  EXPECT_GT(green, 0.5f);
}

TEST_F(RenderPixels, PortraitSceneDrawsAPortraitFrame) {
  engine::Screen::setOrientation(engine::ScreenOrientation::Portrait);
  camera({0, 0, 1, 1});
  frames(2);
  int w = 0, h = 0;
  pres().readPixels(w, h);
  // The orientation is shared by the whole process, so it is put back for later tests. No frame
  // runs before the checks, so the width compared below must still be the portrait one.
  engine::Screen::setOrientation(engine::ScreenOrientation::LandscapeLeft);
  EXPECT_LT(w, h);
  EXPECT_EQ(engine::Screen::width(), w);
}

} // namespace
