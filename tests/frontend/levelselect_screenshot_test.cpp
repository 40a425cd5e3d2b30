/*
 * Checks the career level list by colour: the one test stores progress, builds the level screen,
 * presses Career and reads pixels back from the rendered frame. The constructor installs the
 * presentation, SetUp skips the test when that has no graphics, and at() turns a place on a button
 * into a pixel. Progress is stored before the screen is built, and the glide must end before
 * sampling, since both the rectangles and the colours are read where the rows come to rest.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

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

// The level list drawn into an offscreen frame. The picture is written to
// $BUSGAME_LEVELSELECT_SHOT when set (to look at it), else to the temporary folder.
class LevelListPictureTest : public levelselect_testing::StoreEngineTest {
protected:
  LevelListPictureTest() {
    platform::PresentationConfig c;
    c.video = platform::VideoBackend::Offscreen;
    presentation = &platform::Presentation::install(eng(), c);
  }
  void SetUp() override {
    if (!presentation->hasGraphics()) GTEST_SKIP() << "no GL context: " << presentation->backendError();
  }
  // Samples on the button's horizontal middle line. A rectangle at x 100 and 400 wide gives x 300
  // for across 0.5.
  platform::Color at(const LevelButton& b, float across) {
    const platform::Rect r = platform::RectTransform::of(b.gameObject()).screenRect();
    return presentation->pixel(static_cast<int>(r.x + r.width * across), static_cast<int>(r.center().y));
  }
  platform::Presentation* presentation = nullptr;
};

// A sum, not an average: a margin of 0.3 means 0.1 per channel.
float brightness(platform::Color c) { return c.x + c.y + c.z; }

TEST_F(LevelListPictureTest, TheCareerListShowsCompletedOpenAndLockedLevels) {
  // Level 2 ends up unlocked but not completed, and level 3 is left untouched to serve as the
  // locked row.
  for (int n : {0, 1, 2}) ProgressManager::SetLevelUnlock(n);
  for (int n : {0, 1}) ProgressManager::SetLevelComplete(n);
  GameObject& cam = GameObject::create("Camera");
  cam.setTag("MainCamera");
  cam.addComponent<engine::Camera>().backgroundColor = {0.2f, 0.2f, 0.2f, 1};
  auto& canvas = platform::Canvas::create("MenuCanvas");
  auto& menu = canvas.gameObject().addComponent<MainMenuScript>();
  GameObject& screen = scenes::buildLevelScreen(canvas.transform(), menu);
  screen.setActive(true);
  frames(1);
  screen.transform().find("Modes/Career")->gameObject().getComponent<platform::Button>()->click();
  seconds(2.0); // the list's glide to the chosen level is over

  const auto levels = menu.modeSelection->levelButtons;
  const platform::Color open = at(*levels[2], 0.08f);
  const platform::Color locked = at(*levels[3], 0.08f);
  EXPECT_GT(brightness(open), brightness(locked) + 0.3f) << "a locked row is dimmed by its lock";
  EXPECT_GT(open.z, open.x) << "an open row is blue";
  // Somewhere on the tick's stroke the completed row is green; the open row has no tick there.
  auto greenIn = [&](const LevelButton& b) {
    // The tick's rectangle comes from level 0 and is moved down by the distance between the rows,
    // so a row without a tick is sampled at the matching spot. For level 0 itself the shift is 0.
    const platform::Rect r = platform::RectTransform::of(levels[0]->tickImage->gameObject()).screenRect();
    const float dy = platform::RectTransform::of(b.gameObject()).screenRect().y -
                     platform::RectTransform::of(levels[0]->gameObject()).screenRect().y;
    // The 49 inner points at eighths of the rectangle are tried, because a single sample could
    // fall beside the thin stroke.
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j) {
        const platform::Color c =
            presentation->pixel(static_cast<int>(r.x + r.width * i / 8), static_cast<int>(r.y + dy + r.height * j / 8));
        // Green must lead both other channels, so a blue row does not count.
        if (c.y > c.z + 0.2f && c.y > c.x + 0.2f) return true;
      }
    return false;
  };
  EXPECT_TRUE(greenIn(*levels[0])) << "the completed level shows its tick";
  EXPECT_FALSE(greenIn(*levels[2])) << "an open level not yet completed has none";

  const char* wanted = std::getenv("BUSGAME_LEVELSELECT_SHOT");
  const std::string path =
      wanted ? wanted : (std::filesystem::temp_directory_path() / "busgame-level-list.png").string();
  std::string error;
  // Stops here on failure, as file_size throws when the file does not exist.
  ASSERT_TRUE(presentation->saveScreenshot(path, error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

} // namespace
