// Start-up of the front end:
// - process start to the first drawn frame of the title screen (scene 0), for the real
//   executable run headless with its frames drawn offscreen; the time is the one the game
//   itself reports with --stats (from the process's start, so loading the program counts);
// - opening the main menu (scene 1): building the scene (showroom, screens from their layouts,
//   controller) and its first frame, headless on the null renderer and drawn offscreen, and
//   the same as the executable reports it.
// Each runs several times; the reports give the median.

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "core/mts.h"
#include "platform/engine.h"
#include "platform/preference_store.h"
#include "platform/window.h"
#include "scenes/scene_registry.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 7;

// The game's executable sits beside the benchmarks.
fs::path gameExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("busgame") : self.parent_path() / "busgame";
}

struct StartupReport {
  double firstFrame = -1; // seconds after the process started
  double sceneLoad = -1;  // seconds to build the first scene
};

// Runs the game on one scene until its first drawn frame (a screenshot of it) and reads the
// start-up line of its --stats report.
std::optional<StartupReport> runGameToFirstFrame(int scene, const fs::path& work, std::string& error) {
  const fs::path exe = gameExecutable();
  const std::string command = "'" + exe.string() + "' --headless --scene " + std::to_string(scene) + " --screenshot '" +
                              (work / "first.png").string() + "' --stats --log-level off" + " --data-dir '" +
                              (work / "data").string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    error = "cannot start " + exe.string();
    return std::nullopt;
  }
  std::array<char, 512> line{};
  StartupReport report;
  std::string output;
  while (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) {
    output += line.data();
    double first = 0, load = 0;
    if (std::sscanf(line.data(), "first frame %lf s after start, scene load %lf s", &first, &load) == 2)
      report = {first, load};
  }
  const int status = pclose(pipe);
  if (status != 0 || report.firstFrame < 0) {
    error = exe.string() + " gave no start-up report: " + output.substr(0, 300);
    return std::nullopt;
  }
  return report;
}

void runExecutable(benchmark::State& state, int scene, bool sceneLoadOnly) {
  std::string pattern = (fs::temp_directory_path() / "busgame-bench-XXXXXX").string();
  const char* dir = mkdtemp(pattern.data());
  if (!dir) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path work(dir);
  for (auto _ : state) {
    std::string error;
    const auto report = runGameToFirstFrame(scene, work, error);
    if (!report) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.SetIterationTime(sceneLoadOnly ? report->sceneLoad : report->firstFrame);
  }
  std::error_code ec;
  fs::remove_all(work, ec);
}

// Goal: 0.5 s at most.
void BM_ProcessStartToFirstDrawnFrameOfTitleScreen(benchmark::State& state) { runExecutable(state, 0, false); }
// Goal: 0.3 s at most (the menu opened straight away, built before its first frame).
void BM_MenuSceneBuildInTheExecutable(benchmark::State& state) { runExecutable(state, 1, true); }

// The menu opened again and again in one engine, each time with its first frame.
void loadMenu(benchmark::State& state, platform::VideoBackend video) {
  engine::Log::setPrinting(false);
  platform::PreferenceStore store; // in memory
  platform::PreferenceStore::install(&store);
  {
    engine::EngineConfig c;
    c.simulatedFrameSeconds = 1.0 / 60;
    engine::Engine e(c);
    platform::PresentationConfig pc;
    pc.video = video;
    platform::Presentation& p = platform::Presentation::install(e, pc);
    if (video != platform::VideoBackend::Null && !p.hasGraphics()) {
      state.SkipWithError(("no GL context: " + p.backendError()).c_str());
    } else {
      scenes::registerAllScenes();
      for (auto _ : state) {
        engine::SceneManager::loadScene(MTS::MAINMENU_INDEX);
        e.runFrame();
        p.waitForGpu();
      }
    }
    e.shutdown();
  }
  platform::PreferenceStore::install(nullptr);
  engine::Log::setPrinting(true);
}

void BM_MenuSceneLoad(benchmark::State& state) { loadMenu(state, platform::VideoBackend::Null); }
void BM_MenuSceneLoadOffscreen(benchmark::State& state) { loadMenu(state, platform::VideoBackend::Offscreen); }

BENCHMARK(BM_ProcessStartToFirstDrawnFrameOfTitleScreen)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuSceneBuildInTheExecutable)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuSceneLoad)->Repetitions(kRuns)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuSceneLoadOffscreen)->Repetitions(kRuns)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace
