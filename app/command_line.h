#pragma once
// The executable's options.

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::string dataDir;
  std::optional<int> memoryMB;
  bool offline = false;
  // Where the remote settings are fetched from (http, https or file URL); the build's default
  // when not given, nothing when offline.
  std::string remoteSettings;
  int scene = -1;
  std::string logLevel = "info";
  double frameSeconds = 1.0 / 60.0;
  // Save the frame drawn at `screenshotAt` seconds of game-clock time to this PNG, then stop.
  std::string screenshot;
  double screenshotAt = 0.0;
  bool fullscreen = false;
  // Play this level (stored as the selected level before the first scene opens).
  std::optional<int> level;
  // Let the built-in autopilot drive the level.
  bool autopilot = false;
  // Print frame-time figures (median, 99th percentile, split by phase) when the run ends.
  bool stats = false;
  // The frame-rate read-out shown from the start (F3 shows and hides it).
  bool showFps = false;
  // Developer shortcuts on (off for players).
  bool dev = false;
  // Test only (with --dev and --autoplay): the autopilot breaks each traffic rule once.
  bool breakRules = false;
};

// Exit code of a run stopped by broken content: a scene that could not be built, or a level
// list that cannot be read while checking --level.
inline constexpr int kBrokenContentExit = 4;

// Parses argv. Returns the exit code to stop with (0 after --help, 2 for bad options, kBrokenContentExit for an
// unreadable level list), or nothing to go on.
std::optional<int> parseCommandLine(int argc, char** argv, Options& out);

// $XDG_DATA_HOME/busgame, else ~/.local/share/busgame, else ./busgame-data.
std::string defaultDataDir();

} // namespace app
