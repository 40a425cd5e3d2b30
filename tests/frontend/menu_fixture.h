#pragma once
// The real main menu scene for one test: an in-memory store, every scene of the game
// registered, the null presentation (widgets, keys, sound) and a device of a chosen memory.

#include <optional>
#include <string>

#include "core/mts.h"
#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "core/vehicle_database.h"
#include "frontend/main_menu_script.h"
#include "platform/preference_store.h"
#include "platform/presentation/input_mapper.h"
#include "platform/window.h"
#include "scenes/scene_registry.h"
#include "support/engine_test.h"

namespace menu_test {

using State = MainMenuScript::MainMenuState;

class MenuSceneFixture : public testing_support::EngineTest {
protected:
  MenuSceneFixture() {
    platform::PreferenceStore::install(&store);
    ProgressManager::isDoingCustomization = false;
    engine::Device::setSystemMemoryOverrideMB(4096);
    engine::Device::setNetworkOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::PresentationConfig c;
    platform::Presentation::install(eng(), c);
    scenes::registerAllScenes();
  }
  ~MenuSceneFixture() override {
    platform::detail::inputMapper().reset();
    engine::Input::releaseAll();
    engine_.reset();
    ProgressManager::isDoingCustomization = false;
    engine::Device::setSystemMemoryOverrideMB(std::nullopt);
    engine::Device::setNetworkOverride(std::nullopt);
    platform::PreferenceStore::install(nullptr);
  }

  // Opens the menu and runs its first frames.
  MainMenuScript& openMenu() {
    engine::SceneManager::loadScene(MTS::MAINMENU_INDEX);
    frames(2);
    return *MainMenuScript::instance;
  }
  MainMenuScript& menu() { return *MainMenuScript::instance; }
  VehicleDatabase& database() { return *menu().database; }

  // One press and release of a key, as from the window.
  void tap(engine::KeyCode k) {
    platform::detail::inputMapper().key(k, true);
    frames(1);
    platform::detail::inputMapper().key(k, false);
    frames(1);
  }
  static bool shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  int activeScene() const { return engine::SceneManager::activeScene().buildIndex; }
  std::string text(const engine::Ref<platform::Text>& t) const { return t ? t->text : std::string("<none>"); }

  platform::PreferenceStore store; // in memory
};

} // namespace menu_test
