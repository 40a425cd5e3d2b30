// The busgame executable: opens the game in a window, or runs it headless on a simulated
// clock for tests and autopilot runs.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/autopilot/front_end_autoplay.h"
#include "app/command_line.h"
#include "app/frame_stats.h"
#include "app/level_launch.h"
#include "core/developer_mode.h"
#include "core/mts.h"
#include "frontend/first_run_defaults.h"
#include "frontend/fps_display.h"
#include "frontend/optimizations_anr.h"
#include "platform/engine.h"
#include "platform/fatal_error.h"
#include "platform/preference_store.h"
#include "platform/window.h"
#include "scenes/prefabs/ad_orchestrator.h"
#include "scenes/scene_registry.h"
#include "services/analytics_starter.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// Window without --headless; headless runs draw only when a screenshot is asked for, then
// with no display at all.
platform::PresentationConfig presentationFor(const app::Options& opts) {
  platform::PresentationConfig pc;
  const bool shot = !opts.screenshot.empty();
  if (opts.headless)
    pc.video = shot ? platform::VideoBackend::Offscreen : platform::VideoBackend::Null;
  else if (shot && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    pc.video = platform::VideoBackend::Offscreen;
  else
    pc.video = platform::VideoBackend::Window;
  pc.audio = !opts.headless;
  pc.fullscreen = opts.fullscreen;
  return pc;
}

// A scene that could not be built stops the game: the engine has logged the error (one line
// on standard error, printed here when logging is off), a window shows it in a dialog, then
// the game shuts down cleanly.
int stopOnLoadFailure(engine::Engine& game, const platform::PresentationConfig& pc) {
  const auto& failure = *game.sceneLoadFailure();
  const std::string text = "Building scene " + failure.name + " failed: " + failure.error;
  if (engine::Log::minLevel() > engine::LogLevel::Error) std::cerr << "busgame: " << text << "\n";
  platform::showFatalError("busgame", text, pc.video == platform::VideoBackend::Window);
  game.shutdown();
  return app::kBrokenContentExit;
}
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
  AnalyticsStarter::dataFolder = opts.dataDir;
  // Remote settings: the option, else the build's URL; none offline (the saved copy still applies).
  AnalyticsStarter::remoteSettingsUrl = opts.offline                   ? std::string()
                                        : !opts.remoteSettings.empty() ? opts.remoteSettings
                                                                       : std::string(BUSGAME_REMOTE_SETTINGS_URL);

  engine::EngineConfig config;
  config.headless = opts.headless;
  config.simulatedClock = opts.headless;
  config.simulatedFrameSeconds = opts.frameSeconds;
  config.seed = opts.seed;
  engine::Engine game(config);
  platform::GamePreferences::open(game);

  const platform::PresentationConfig pc = presentationFor(opts);
  platform::Presentation& presentation = platform::Presentation::install(game, pc);
  const bool wantShot = !opts.screenshot.empty();
  if (pc.video != platform::VideoBackend::Null && !presentation.hasGraphics()) {
    if (wantShot) {
      std::cerr << "busgame: cannot take the screenshot: " << presentation.backendError() << "\n";
      return 1;
    }
    std::cerr << "busgame: no window (" << presentation.backendError() << "); running without graphics\n";
  }

  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  DeveloperMode::setEnabled(opts.dev);
  scenes::registerAllScenes();
  // With a level the autopilot starts on it at once; alone, --autoplay goes through the title
  // screen and the menu as a player would.
  const bool straightToPlay = opts.level.has_value() || (opts.autopilot && opts.scene >= 0);
  const bool frontEndAutoplay = opts.autopilot && !straightToPlay;
  if (opts.level) app::selectLevel(*opts.level);
  // A level started straight away skips the menu, which would write these.
  if (straightToPlay) {
    FirstRunDefaults::apply();
    OptimizationsANR::applyDeviceTier();
    scenes::startAdsWithoutBootScene();
  }
  // The title screen (consent, then the menu), unless a level or a scene is asked for.
  const int first = opts.scene >= 0  ? opts.scene
                    : straightToPlay ? MTS::gameplaySceneForDevice()
                                     : MTS::STARTINGSCENE_INDEX;
  if (!engine::SceneManager::hasScene(first)) {
    std::cerr << "busgame: there is no scene with build index " << first << "\n";
    return 2;
  }
  app::FrontEndAutoplay* frontEnd = nullptr;
  if (frontEndAutoplay) frontEnd = &game.ensureModule<app::FrontEndAutoplay>(opts.headless);
  const double loadStart = app::secondsSinceProcessStart();
  engine::SceneManager::loadScene(first);
  const double sceneLoad = app::secondsSinceProcessStart() - loadStart;
  if (game.sceneLoadFailure()) return stopOnLoadFailure(game, pc);
  FPSDisplay::install(opts.showFps);
  engine::Log::debug("Scene " + std::to_string(first) + " (" + engine::SceneManager::nameOf(first) + ") loaded");
  app::setRuleBreakingDrive(opts.breakRules);
  if (opts.autopilot && !frontEnd && !app::attachAutopilot(opts.headless)) return 1;

  const double limit = opts.seconds.value_or(-1.0);
  int exitCode = 0;
  app::FrameStats stats;
  double firstFrame = -1;
  while (!gStop && !engine::Application::quitRequested()) {
    if (limit >= 0 && engine::Time::realtimeSinceStartup() >= limit - 1e-9) break;
    if (wantShot && opts.headless)
      presentation.drawFrames = engine::Time::realtimeSinceStartup() + opts.frameSeconds >= opts.screenshotAt - 1e-9;
    game.runFrame();
    if (game.sceneLoadFailure()) return stopOnLoadFailure(game, pc);
    if (firstFrame < 0 && presentation.hasGraphics() && presentation.drawFrames)
      firstFrame = app::secondsSinceProcessStart();
    if (opts.stats) stats.add(game.lastFrameTimes());
    if (wantShot && engine::Time::realtimeSinceStartup() >= opts.screenshotAt - 1e-9) {
      std::string error;
      if (presentation.saveScreenshot(opts.screenshot, error)) {
        engine::Log::info("Screenshot saved to " + opts.screenshot);
      } else {
        std::cerr << "busgame: " << error << "\n";
        exitCode = 1;
      }
      break;
    }
  }
  engine::Log::info("Stopped after " + std::to_string(engine::Time::frameCount()) + " frames, " +
                    std::to_string(engine::Time::realtimeSinceStartup()) + " s");
  // The engine's modules, the driver among them, go with the shutdown.
  const int frontEndResult = frontEnd ? frontEnd->result() : 0;
  game.shutdown();
  if (opts.stats) {
    stats.setStartup(firstFrame, sceneLoad, app::peakResidentMB());
    stats.print(std::cout);
  }
  if (frontEnd && opts.headless && exitCode == 0) return frontEndResult;
  if (opts.autopilot && opts.headless && exitCode == 0) return app::autoplayResult();
  return exitCode;
}
