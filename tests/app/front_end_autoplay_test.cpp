#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/front_end_autoplay.h"
#include "core/mts.h"
#include "support/engine_test.h"

using app::FrontEndAutoplay;
using testing_support::EngineTest;

namespace {

// Scenes with the right build indices but none of the game's objects: whatever the driver
// waits for never comes, and it must still end the run.
class FrontEndAutoplayTest : public EngineTest {
protected:
  FrontEndAutoplayTest() : EngineTest(0.1) {}
  // A new engine for each case, with the stand-in scenes and the driver.
  void restart() {
    engine_.reset();
    engine::EngineConfig config;
    config.simulatedFrameSeconds = 0.1;
    engine_ = std::make_unique<engine::Engine>(config);
    for (int index : {MTS::STARTINGSCENE_INDEX, MTS::MAINMENU_INDEX, MTS::GAMESCENE_INDEX, 3})
      engine::SceneManager::registerScene(index, "Scene" + std::to_string(index),
                                          [] { engine::GameObject::create("Stand-in"); });
    engine::Application::clearQuitRequest();
    driver = &eng().ensureModule<FrontEndAutoplay>(true);
  }
  void TearDown() override { engine::Application::clearQuitRequest(); }
  FrontEndAutoplay* driver = nullptr;
};

TEST_F(FrontEndAutoplayTest, GivesUpNamingTheScreenThatNeverMovesOn) {
  struct Case {
    const char* name;
    std::vector<int> scenes; // loaded one after the other
    double seconds;          // then run this long
    const char* reason;      // empty: still waiting, not given up
  };
  const double limit = FrontEndAutoplay::kScreenSeconds;
  const std::vector<Case> cases{
      {"boot waiting, within its time", {MTS::STARTINGSCENE_INDEX}, limit - 1, ""},
      {"boot never hands over", {MTS::STARTINGSCENE_INDEX}, limit + 1, "gave up at the title screen"},
      {"menu without its controller",
       {MTS::STARTINGSCENE_INDEX, MTS::MAINMENU_INDEX},
       limit + 1,
       "gave up at the menu play screen"},
      {"a level opens nobody asked for",
       {MTS::STARTINGSCENE_INDEX, MTS::GAMESCENE_INDEX},
       0.1,
       "scene 2 (Scene2) opened unexpectedly"},
      {"a scene a level adds is not a screen", {MTS::STARTINGSCENE_INDEX, 3}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    engine::LogCapture log;
    for (int scene : c.scenes) engine::SceneManager::loadScene(scene);
    seconds(c.seconds);
    const bool gaveUp = *c.reason != '\0';
    EXPECT_EQ(driver->result(), gaveUp ? 1 : 3);
    EXPECT_EQ(driver->step() == FrontEndAutoplay::Step::Done, gaveUp);
    EXPECT_EQ(engine::Application::quitRequested(), gaveUp);
    if (gaveUp) {
      EXPECT_TRUE(log.contains(c.reason)) << c.reason;
    }
  }
}

} // namespace
