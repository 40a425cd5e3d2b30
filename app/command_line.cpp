#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdlib>
#include <iostream>

namespace app {

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/busgame";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/busgame";
  return "busgame-data";
}

std::optional<int> parseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"A bus-driving game: career, parking, free roam, endless drive, stunts and more."};
  cli.name("busgame");
  cli.add_flag("--headless", o.headless, "Run without a window, on a simulated clock");
  cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game-clock time")->check(CLI::PositiveNumber);
  cli.add_option("--seed", o.seed, "Seed of the random source (runs with one seed repeat exactly)");
  cli.add_option("--data-dir", o.dataDir, "Folder for the saved state (default: $XDG_DATA_HOME/busgame)");
  cli.add_option("--memory-mb", o.memoryMB, "Pretend the device has this much system memory (MB)")
      ->check(CLI::Range(1, 1 << 22));
  cli.add_flag("--offline", o.offline, "Pretend the network is unreachable");
  cli.add_option("--scene", o.scene, "Open the scene with this build index")->check(CLI::NonNegativeNumber);
  cli.add_option("--log-level", o.logLevel, "Lowest level printed: debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
  cli.add_option("--frame-seconds", o.frameSeconds, "Length of one frame on the simulated clock")
      ->check(CLI::Range(0.001, 1.0));
  auto* shot = cli.add_option("--screenshot", o.screenshot, "Save the drawn frame to this PNG file and stop");
  cli.add_option("--at", o.screenshotAt, "Seconds of game-clock time at which --screenshot takes the frame (default 0)")
      ->check(CLI::NonNegativeNumber)
      ->needs(shot);
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 toggles)");
  cli.add_option("--level", o.level, "Play this level of the career (0 is the first); opens the gameplay scene")
      ->check(CLI::NonNegativeNumber);
  cli.add_flag("--autoplay,--autopilot", o.autopilot,
               "Let the built-in autopilot play the level (headless: it stops with the result)");
  cli.add_flag("--stats", o.stats,
               "Print frame times when the run ends: median, 99th percentile and the split by phase");
  cli.add_flag("--dev", o.dev, "Developer shortcuts: F9 clears the level being played");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "busgame: " << e.what() << "\nRun 'busgame --help' for the options.\n";
    return 2;
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  if (!o.screenshot.empty()) {
    const auto dot = o.screenshot.rfind('.');
    std::string ext = dot == std::string::npos ? "" : o.screenshot.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png") {
      std::cerr << "busgame: --screenshot '" << o.screenshot << "' must name a .png file\n";
      return 2;
    }
  }
  return std::nullopt;
}

} // namespace app
