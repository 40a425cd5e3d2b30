// What the renderer leaves out: meshes outside a camera's view or beyond its fog, the parts of a
// large surface out of view, shadow casters away from the shadowed square; and texture cameras
// drawing at the quality level's rate.

#include <vector>

#include "platform/rendering.h"
#include "platform/ui.h"
#include "presentation_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using platform::Color;
using platform::MeshRenderer;
using platform::QualityLevel;
using platform::QualitySettings;

// Small scenes are rendered offscreen and judged in two ways: the instance count of the last frame
// shows what was left out, and chosen pixels show that the picture did not suffer for it. The
// helpers build flat-coloured boxes, whose pixels can be compared with the material's own colour
// because the shader is unlit. Render settings and materials are shared state, so the fixture
// resets them around each test. A frame must run after a change to the scene before the count or a
// pixel reflects it. The last test needs no graphics and compares the quality levels' numbers.
platform::MaterialRef unlit(const char* name, Color c) {
  auto m = platform::Materials::create(name, c);
  m->shader = "Unlit/Color";
  return m;
}

MeshRenderer& box(Vec3 at, platform::MaterialRef m, Vec3 size = {1, 1, 1}) {
  GameObject& go = GameObject::create("Box");
  go.transform().setPosition(at);
  // The position is the box's centre and the scale its full edge lengths: a box 4 wide at x = -6.2
  // spans -8.2 to -4.2.
  go.transform().setLocalScale(size);
  return go.addComponent<MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Box), std::move(m));
}

class RenderCulling : public presentation_test::GlTest {
protected:
  void SetUp() override {
    // The base must run first, as it skips the test when there is no GL context. A skip returns
    // from the base method alone, so the lines below still run, but the test body does not.
    GlTest::SetUp();
    platform::RenderSettings::current() = {};
    // Fog would both tint the pixels and cull distant meshes, so a test that wants it turns it on
    // itself.
    platform::RenderSettings::current().fog = false;
  }
  void TearDown() override {
    platform::Materials::resetToBuiltIns();
    platform::RenderSettings::current() = {};
  }
};

TEST_F(RenderCulling, AMeshIsDrawnWhenAnyOfItIsInViewAndLeftOutOtherwise) {
  struct Case {
    const char* name;
    Vec3 at;
    float fogEnd; // 0: no fog
    float farClip;
    bool drawn;
  };
  // At 10 m the view reaches about 7.7 m to each side (10 x tan 30 x 160/120), so the box spanning
  // -8.2 to -4.2 is cut by the left edge. The boxes are 4 deep: the one at 60 starts at 58, past
  // the far plane at 50, and the one at 90 ends at 92, short of the fog's end at 100.
  const Case cases[] = {
      {"ahead", {0, 0, 10}, 0, 1000, true},
      {"half off the left edge", {-6.2f, 0, 10}, 0, 1000, true},
      {"behind the camera", {0, 0, -10}, 0, 1000, false},
      {"well off to the side", {40, 0, 10}, 0, 1000, false},
      {"beyond the far clip plane", {0, 0, 60}, 0, 50, false},
      {"beyond the fog's end", {0, 0, 120}, 100, 1000, false},
      {"in the fog but short of its end", {0, 0, 90}, 100, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::RenderSettings& rs = platform::RenderSettings::current();
    rs.fog = c.fogEnd > 0;
    rs.fogStart = 10;
    rs.fogEnd = c.fogEnd;
    engine::Camera& cam = camera();
    cam.farClipPlane = c.farClip;
    MeshRenderer& b = box(c.at, unlit("Red", {1, 0, 0, 1}), {4, 4, 4});
    frames(1);
    EXPECT_EQ(pres().lastDrawnInstances(), c.drawn ? 1 : 0);
    // The count must be exactly 0 or 1, so this row's box has to be gone before the next frame.
    // The camera goes too, leaving the next row's camera and far plane as the ones in use.
    engine::Engine::current().destroyNow(&b.gameObject());
    engine::Engine::current().destroyNow(&cam.gameObject());
  }
}

TEST_F(RenderCulling, TheSideOfABoxAtTheEdgeOfTheViewStillShows) {
  camera();
  // The near face is 8 m away, where the view reaches about 6.2 m to each side. Pixel column 4
  // looks at x of about -5.8 there, inside the box's -8.2 to -4.2, while the middle column looks
  // past it.
  box({-6.2f, 0, 10}, unlit("Red", {1, 0, 0, 1}), {4, 4, 4});
  frames(1);
  // The box spans up to x = -4.2 at 10 m: a fifth of the way in from the left at 60 degrees.
  EXPECT_GT(pres().pixel(4, kHeight / 2).x, 0.9f);
  EXPECT_LT(pres().pixel(kWidth / 2, kHeight / 2).x, 0.1f);
}

TEST_F(RenderCulling, ALargeSurfaceDrawsOnlyItsPartsInViewAndStillCoversTheGround) {
  // A 400 m square of ground in 20 m tiles, the camera at its middle looking along +Z.
  platform::MeshSurface s;
  const int tiles = 20;
  for (int z = 0; z <= tiles; ++z)
    for (int x = 0; x <= tiles; ++x) {
      // Vertices run row by row, 21 to a row for 20 tiles, from -200 to 200 on both axes, which
      // makes 441 in all.
      s.positions.push_back({x * 20.0f - 200, 0, z * 20.0f - 200});
      s.normals.push_back({0, 1, 0});
    }
  for (int z = 0; z < tiles; ++z)
    for (int x = 0; x < tiles; ++x) {
      // i is the tile's corner at the lowest x and z, and adding row moves one step along z. The
      // first tile has i = 0 and row = 21, giving the triangles 0, 21, 22 and 0, 22, 1, both wound
      // the same way.
      const auto i = static_cast<std::uint32_t>(z * (tiles + 1) + x), row = static_cast<std::uint32_t>(tiles + 1);
      s.indices.insert(s.indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
    }
  auto mesh = std::make_shared<platform::Mesh>("Ground");
  ASSERT_TRUE(mesh->addSurface(std::move(s)));
  GameObject& ground = GameObject::create("Ground");
  ground.addComponent<MeshRenderer>(mesh, unlit("Green", {0, 1, 0, 1}));
  engine::Camera& cam = camera();
  // At a height of 0 the camera would see the ground edge-on and no pixel below the horizon would
  // show it.
  cam.transform().setPosition({0, 2, 0});
  frames(1);
  // There is one renderer with one surface, so a count above 1 means that the renderer has split
  // the surface and counts its parts separately.
  const int drawn = pres().lastDrawnInstances();
  EXPECT_GT(drawn, 1) << "the ground ahead, in several parts";
  EXPECT_LT(drawn, 100) << "the parts behind the camera are left out";
  // The ground shows all across the bottom of the view, near and towards the horizon.
  for (int x : {2, kWidth / 2, kWidth - 3})
    for (int y : {1, kHeight / 2 - 4}) EXPECT_GT(pres().pixel(x, y).y, 0.9f) << x << ", " << y;
  // Half a turn points the camera along -Z, so parts skipped a moment ago must now be drawn. A
  // visibility result kept from the last frame would leave the bottom of the view black.
  cam.transform().setEulerAngles({0, 180, 0});
  frames(1);
  EXPECT_GT(pres().lastDrawnInstances(), 1) << "turned round, the other half";
  EXPECT_GT(pres().pixel(kWidth / 2, 1).y, 0.9f);
}

TEST_F(RenderCulling, TheShadowPassLeavesOutCastersFarFromTheShadowedSquare) {
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({50, 30, 0});
  sun.addComponent<platform::Light>();
  camera().transform().setPosition({0, 3, 0});
  box({0, 0, 10}, platform::Materials::create("Grey", {0.5f, 0.5f, 0.5f, 1}));
  frames(1);
  // The count adds up the shadow pass and the view pass, so one box that is in both counts as 2.
  const int near = pres().lastDrawnInstances();
  EXPECT_EQ(near, 2) << "the box in the shadow map and in the view";
  // This box is behind the camera, so the view leaves it out in any case. If the shadow pass still
  // took it, the count would rise to 3.
  box({0, 0, -300}, platform::Materials::create("Grey2", {0.5f, 0.5f, 0.5f, 1}));
  frames(1);
  EXPECT_EQ(pres().lastDrawnInstances(), near) << "far behind: in neither";
}

TEST_F(RenderCulling, ATextureCameraDrawsEveryNthFrameAndItsTextureKeepsThePictureBetween) {
  // With an interval of 3 the texture is drawn in frame 1, kept through frames 2 and 3, and drawn
  // again in frame 4. The box turns from red to blue after frame 1, so the colour at the centre
  // tells which picture is showing.
  QualitySettings::current().renderTextureInterval = 3;
  // The texture camera looks at a box; the screen shows its texture over the whole view.
  GameObject& mini = GameObject::create("MiniCamera");
  auto& mc = mini.addComponent<engine::Camera>();
  mc.targetTexture = "CullingTestMini";
  mc.backgroundColor = {0, 0, 0, 1};
  camera();
  MeshRenderer& b = box({0, 0, 5}, unlit("Red", {1, 0, 0, 1}), {3, 3, 3});
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  // The screen camera sees the same box directly, so the panel has to cover the whole view.
  // Otherwise the centre would turn blue in the second frame, whatever the texture held. The
  // shared texture name is what links the panel to the small camera's target.
  platform::Image& shown = platform::widgets::panel(canvas.transform(), "Shown", {0.5f, 0.5f}, {0, 0}, {4000, 4000},
                                                    platform::colors::white);
  shown.texture = "CullingTestMini";
  frames(1);
  ASSERT_GT(centre().x, 0.9f) << "the first frame draws the texture";
  b.material()->color = {0, 0, 1, 1};
  frames(1);
  EXPECT_GT(centre().x, 0.9f) << "not due: the last picture";
  frames(1);
  EXPECT_GT(centre().x, 0.9f);
  frames(1);
  EXPECT_GT(centre().z, 0.9f) << "the third frame after draws again";
  EXPECT_LT(centre().x, 0.1f);
}

TEST_F(RenderCulling, BelowFullScaleTheViewStillFillsTheFrameAndTheUiStaysSharp) {
  // Antialiasing is off for both frames, so renderScale is the one setting that differs between
  // the two columns compared below.
  QualitySettings::current().antialiasSamples = 0;
  camera();
  box({0, 0, 10}, unlit("Red", {1, 0, 0, 1}), {4, 4, 4});
  platform::Canvas& canvas = platform::Canvas::create("HUD");
  // A white bar along the bottom, over the black background.
  platform::widgets::panel(canvas.transform(), "Bar", {0.5f, 0}, {0, 0}, {4000, 50}, platform::colors::white, "");
  // Reads the lowest 30 rows, two pixels in from the right edge. Green separates the white bar
  // from both the black background and the red box.
  auto barColumn = [&] {
    std::vector<float> rows;
    for (int y = 0; y < kHeight / 4; ++y) rows.push_back(pres().pixel(kWidth - 2, y).y);
    return rows;
  };
  frames(1);
  const std::vector<float> full = barColumn();
  // If the bar were missing, both columns would be black and the comparison at the end would pass
  // without testing anything.
  ASSERT_GT(full.front(), 0.95f) << "the bar is drawn";
  QualitySettings::current().renderScale = 0.5f;
  frames(1);
  EXPECT_GT(centre().x, 0.9f) << "the box in the middle";
  EXPECT_LT(pres().pixel(kWidth / 2, kHeight - 2).x, 0.1f) << "the background above it";
  EXPECT_LT(pres().pixel(kWidth - 2, kHeight / 2).x, 0.1f) << "and beside it, to the frame's edge";
  const std::vector<float> half = barColumn();
  for (std::size_t y = 0; y < full.size(); ++y)
    EXPECT_NEAR(half[y], full[y], 0.02f) << "row " << y << ": the bar's edge as sharp as at full scale";
}

TEST(QualityLevels, LowerLevelsSpendLessOnEveryCost) {
  const QualitySettings high = QualitySettings::forLevel(QualityLevel::High);
  const QualitySettings medium = QualitySettings::forLevel(QualityLevel::Medium);
  const QualitySettings low = QualitySettings::forLevel(QualityLevel::Low);
  EXPECT_GT(high.antialiasSamples, 1);
  EXPECT_EQ(medium.antialiasSamples, 0);
  EXPECT_EQ(low.antialiasSamples, 0);
  // Comparing neighbouring levels is enough, since high against low follows from the two pairs.
  // The interval is compared the other way round because a longer one means fewer draws.
  // renderScale may be equal, which lets medium stay at full scale.
  for (const auto& [better, worse] : {std::pair{high, medium}, std::pair{medium, low}}) {
    EXPECT_GT(better.shadowMapSize, worse.shadowMapSize);
    EXPECT_LT(better.renderTextureInterval, worse.renderTextureInterval);
    EXPECT_GT(better.renderTextureScale, worse.renderTextureScale);
    EXPECT_GE(better.renderScale, worse.renderScale);
  }
  EXPECT_EQ(medium.renderScale, 1.0f) << "the default on a software rasteriser keeps a full-resolution view";
}

} // namespace
