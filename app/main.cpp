// The busgame executable: opens the game in a window, or runs it headless on a simulated
// clock for tests and autopilot runs.

#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/command_line.h"
#include "platform/engine.h"
#include "scenes/scene_registry.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }
} // namespace

int main(int argc, char** argv) {
  app::Options opts;
  if (auto code = app::parseCommandLine(argc, argv, opts)) return *code;

  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::parseLevel(opts.logLevel, level);
  engine::Log::setMinLevel(level);

  std::error_code ec;
  std::filesystem::create_directories(opts.dataDir, ec);
  if (ec) {
    std::cerr << "busgame: cannot create the data folder '" << opts.dataDir << "': " << ec.message() << "\n";
    return 1;
  }
  engine::Application::setDataPath(opts.dataDir);
  engine::Device::setSystemMemoryOverrideMB(opts.memoryMB);
  if (opts.offline) engine::Device::setNetworkOverride(engine::NetworkReachability::NotReachable);

  if (!opts.headless) {
    engine::Log::info("No window backend in this build yet: running headless on the real clock");
  }
  engine::EngineConfig config;
  config.headless = true;
  config.simulatedClock = opts.headless;
  config.simulatedFrameSeconds = opts.frameSeconds;
  config.seed = opts.seed;
  engine::Engine game(config);

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  scenes::registerAllScenes();
  const int first = opts.scene >= 0 ? opts.scene : scenes::kFirstScene;
  if (!engine::SceneManager::hasScene(first)) {
    std::cerr << "busgame: there is no scene with build index " << first << "\n";
    return 2;
  }
  engine::SceneManager::loadScene(first);
  engine::Log::info("Scene " + std::to_string(first) + " (" + engine::SceneManager::nameOf(first) + ") loaded");

  const double limit = opts.seconds.value_or(-1.0);
  while (!gStop && !engine::Application::quitRequested()) {
    if (limit >= 0 && engine::Time::realtimeSinceStartup() >= limit - 1e-9) break;
    game.runFrame();
  }
  engine::Log::info("Stopped after " + std::to_string(engine::Time::frameCount()) + " frames, " +
                    std::to_string(engine::Time::realtimeSinceStartup()) + " s");
  game.shutdown();
  return 0;
}
