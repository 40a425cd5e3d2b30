// Cost of opening the main menu: building the scene (showroom, screens from their layouts,
// controller) and its first frame, headless.

#include <benchmark/benchmark.h>

#include "core/mts.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/window.h"
#include "scenes/scene_registry.h"

namespace {

void BM_MenuSceneLoad(benchmark::State& state) {
  engine::Log::setPrinting(false);
  platform::PreferenceStore store; // in memory
  platform::PreferenceStore::install(&store);
  engine::EngineConfig c;
  c.simulatedFrameSeconds = 1.0 / 60;
  engine::Engine e(c);
  platform::Presentation::install(e, platform::PresentationConfig{});
  scenes::registerAllScenes();
  for (auto _ : state) {
    engine::SceneManager::loadScene(MTS::MAINMENU_INDEX);
    e.runFrame();
  }
  platform::PreferenceStore::install(nullptr);
}
BENCHMARK(BM_MenuSceneLoad)->Unit(benchmark::kMillisecond);

} // namespace
