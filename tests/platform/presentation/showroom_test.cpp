// The developer showroom builds, runs headless without errors and draws meshes and widgets.

#include <set>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "presentation_fixture.h"
#include "scenes/showroom_scene.h"

namespace {

using presentation_test::GlTest;
using presentation_test::NullPresentationTest;

class ShowroomHeadless : public NullPresentationTest {};

TEST_F(ShowroomHeadless, HasEveryWidgetKindAndRunsWithoutErrors) {
  engine::LogCapture log;
  scenes::buildShowroomScene();
  seconds(2);
  for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  EXPECT_FALSE(engine::findObjectsOfType<platform::Canvas>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::Image>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::Text>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::Button>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::Toggle>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::Slider>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::Scrollbar>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::ScrollRect>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::InputField>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::CanvasGroup>().empty());
  EXPECT_FALSE(engine::findObjectsOfType<platform::SteeringWheel>().empty());
  EXPECT_GE(engine::findObjectsOfType<platform::MeshRenderer>().size(), 20u);
  // The door animator follows the HUD's clock and the engine sound keeps looping.
  auto* door = engine::findObjectOfType<platform::Animator>();
  ASSERT_NE(door, nullptr);
  seconds(3.5);
  EXPECT_EQ(door->currentState(), "Open");
  auto* sound = engine::findObjectOfType<platform::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
}

class ShowroomPicture : public GlTest {};

TEST_F(ShowroomPicture, DrawsAColourfulSceneUnderTheHud) {
  scenes::buildShowroomScene();
  frames(3);
  int w = 0, h = 0;
  const auto px = pres().readPixels(w, h);
  ASSERT_EQ(w, kWidth);
  // Coarse colour buckets: a picture with sky, grass, road, vehicles and widgets has many.
  std::set<int> buckets;
  for (std::size_t i = 0; i + 3 < px.size(); i += 4)
    buckets.insert((px[i] / 32) * 64 + (px[i + 1] / 32) * 8 + px[i + 2] / 32);
  EXPECT_GT(buckets.size(), 40u);
  // The top-left score panel is dark glass over the sky.
  const platform::Color panel = pres().pixel(8, kHeight - 12);
  EXPECT_LT(panel.x + panel.y + panel.z, 1.2f);
  EXPECT_GT(pres().lastDrawCalls(), 5);
}

} // namespace
