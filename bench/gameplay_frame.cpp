// Frame time of the real gameplay scene at 1280 x 720 on the offscreen GL context: career
// levels 0 (in the city), 9 (on the harbour water) and 25 (on the hill road), without and with
// antialiasing, with the draw calls and mesh instances of the frame as counters.

#include <benchmark/benchmark.h>

#include "core/game_controller_script.h"
#include "core/mts.h"
#include "core/progress_manager.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "scenes/scene_registry.h"

namespace {

void BM_GameplayFrameOffscreen(benchmark::State& state) {
  engine::Log::setPrinting(false);
  platform::PreferenceStore store; // in memory: nothing reaches the player's saved state
  platform::PreferenceStore::install(&store);
  GameControllerScript::isOldTruckLevel = false;
  engine::VehicleSettings::reset();
  {
    engine::Engine game(engine::EngineConfig{});
    platform::PresentationConfig pc;
    pc.video = platform::VideoBackend::Offscreen;
    pc.antialiasSamples = static_cast<int>(state.range(1));
    platform::Presentation& p = platform::Presentation::install(game, pc);
    if (!p.hasGraphics()) {
      state.SkipWithError(("no GL context: " + p.backendError()).c_str());
    } else {
      scenes::registerAllScenes();
      ProgressManager::SetSelectedLevel(static_cast<int>(state.range(0)));
      engine::SceneManager::loadScene(MTS::GAMESCENE_INDEX);
      // The level settles (vehicle spawned, opening view blended to the chase camera) undrawn.
      p.drawFrames = false;
      game.stepSeconds(3.0);
      p.drawFrames = true;
      game.stepFrames(2);
      for (auto _ : state) {
        game.runFrame();
        p.waitForGpu();
      }
      state.counters["draw_calls"] = p.lastDrawCalls();
      state.counters["instances"] = p.lastDrawnInstances();
    }
    game.shutdown();
  }
  engine::VehicleSettings::reset();
  platform::PreferenceStore::install(nullptr);
  engine::Log::setPrinting(true);
}
// Arguments: the level, and the antialiasing samples per pixel (-1: as the device's quality
// level says, which is what a window does).
BENCHMARK(BM_GameplayFrameOffscreen)
    ->Args({0, -1})
    ->Args({0, 0})
    ->Args({0, 4})
    ->Args({9, 0})
    ->Args({25, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace
