#pragma once
// The real gameplay scene for one test: an in-memory store, the game's scenes registered, and
// a helper that opens a level and lets it settle into play.

#include <string>

#include "core/developer_mode.h"
#include "core/game_controller_script.h"
#include "core/mts.h"
#include "core/progress_manager.h"
#include "platform/preference_store.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_registry.h"
#include "support/engine_test.h"

namespace testing_support {

class GameplaySceneFixture : public EngineTest {
protected:
  GameplaySceneFixture() {
    platform::PreferenceStore::install(&store);
    GameControllerScript::isOldTruckLevel = false;
    DeveloperMode::setEnabled(false);
    engine::VehicleSettings::reset();
    scenes::registerAllScenes();
  }
  ~GameplaySceneFixture() override {
    engine::Input::releaseAll();
    engine_.reset();
    engine::VehicleSettings::reset();
    DeveloperMode::setEnabled(false);
    platform::PreferenceStore::install(nullptr);
  }
  // Opens the level and runs the first second (the vehicle is spawned, play has begun).
  GameControllerScript& play(int level, int scene = MTS::GAMESCENE_INDEX) {
    ProgressManager::SetSelectedLevel(level);
    engine::SceneManager::loadScene(scene);
    seconds(1.0);
    return *GameControllerScript::instance;
  }
  // One press and release of a button action.
  void press(const char* action) {
    engine::Input::setButton(action, true);
    frames(1);
    engine::Input::setButton(action, false);
    frames(1);
  }
  platform::PreferenceStore store; // in memory
};

// The gameplay scene with a 1280x720 (null) presentation, so widgets take pointer clicks
// through its user-interface step.
class GameplayPointerFixture : public GameplaySceneFixture {
protected:
  GameplayPointerFixture() {
    platform::PresentationConfig c;
    c.width = 1280;
    c.height = 720;
    platform::Presentation::install(eng(), c);
  }
  // A press and release of the pointer at the middle of a widget, then two frames.
  void click(const std::string& path) {
    engine::GameObject* widget = engine::GameObject::find(path);
    ASSERT_NE(widget, nullptr) << path;
    ASSERT_TRUE(widget->activeInHierarchy()) << path;
    platform::EventSystem::click(platform::RectTransform::of(*widget).screenRect().center());
    frames(2);
  }
};

} // namespace testing_support
