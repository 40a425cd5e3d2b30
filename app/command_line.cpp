/*
 * Turns argv into Options in two passes. CLI11 first fills the flags and plain strings directly
 * and keeps each numeric value as text; the second pass converts that text, checks its range and
 * stores it, then checks rules that span several options. An empty result means go on, while a
 * number is the exit code to stop with, its message already printed. Options may be partly filled
 * when a code comes back, so the caller should use them only after an empty result.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <system_error>

#include "content/json_reader.h"
#include "content/level_records.h"

namespace app {

namespace {

// Numbers are taken as text and read here, so that a value means what it says: decimal only
// (a leading 0 is not octal), nothing clamped into range, and no NaN or infinity, which would
// make a run that waits for a time never end.
std::optional<double> finiteNumber(const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  // All the text must be consumed: "1.5s" stops at the s and "0x10" at the x, so both are refused,
  // while "1e3" is read as 1000. from_chars also accepts "inf" and "nan", hence the finite test.
  if (ec != std::errc{} || stop != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

template <typename T>
std::optional<T> decimalWhole(const std::string& text) {
  // from_chars would take a minus sign for a signed type, so only digits get through to it. The
  // empty text needs its own test because all_of is true for an empty range.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  T v{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, v, 10);
  // Digits alone can still overflow T: 2147483648 for a 32-bit int gives an out-of-range error
  // here instead of a wrapped value.
  if (ec != std::errc{} || stop != end) return std::nullopt;
  return v;
}

// A numeric option's text as written; read once parsing has succeeded.
struct NumberOption {
  // Owned by the CLI::App, so it is valid only while that object lives. The option writes into
  // text by reference, so this struct must stay in place until parsing is done.
  CLI::Option* option = nullptr;
  std::string text;
  bool given() const { return option && option->count() > 0; }
};

// The one-line message of a rejected value; the exit code of a usage error.
int reject(const std::string& option, const std::string& value, const std::string& why) {
  std::cerr << "busgame: " << option << " '" << value << "': " << why << "\n";
  return 2;
}

// A level outside the list the gameplay scene plays from is refused; a list that cannot be
// read is reported as it is.
std::optional<int> checkLevel(int level) {
  // Expects a level of 0 or more, which decimalWhole ensures; only the upper end is tested here.
  // With 10 levels, 9 passes and 10 is refused. A list that can't be read gives a different exit
  // code from a bad number, since the command line may be right.
  try {
    const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
    const int count = static_cast<int>(list.levels.size());
    if (level >= count)
      return reject("--level", std::to_string(level),
                    count > 0 ? "there is no such level (the career has levels 0 to " + std::to_string(count - 1) + ")"
                              : "there is no such level (the level list is empty)");
  } catch (const content::ContentError& e) {
    std::cerr << "busgame: cannot check --level " << level << ": " << e.what() << "\n";
    return kBrokenContentExit;
  }
  return std::nullopt;
}

} // namespace

std::string defaultDataDir() {
  // A variable that is set but empty counts as unset; otherwise the folder would become "/busgame"
  // at the root of the file system.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/busgame";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/busgame";
  return "busgame-data";
}

std::optional<int> parseCommandLine(int argc, char** argv, Options& o) {
  CLI::App cli{"A bus-driving game: career, parking, free roam, endless drive, stunts and more.\n"
               "Numbers are decimal; times are in seconds of game-clock time."};
  cli.name("busgame");
  NumberOption seconds, seed, memory, scene, frameSeconds, at, level;
  cli.add_flag("--headless", o.headless, "Run without a window, on a simulated clock");
  seconds.option = cli.add_option("--seconds", seconds.text, "Stop after this many seconds of game-clock time")
                       ->type_name("SECONDS");
  seed.option =
      cli.add_option("--seed", seed.text, "Seed of the random source, 0 to 2^64-1 (runs with one seed repeat exactly)")
          ->type_name("UINT");
  cli.add_option("--data-dir", o.dataDir, "Folder for the saved state (default: $XDG_DATA_HOME/busgame)");
  memory.option = cli.add_option("--memory-mb", memory.text, "Pretend the device has this much system memory (MB)")
                      ->type_name("MB");
  cli.add_flag("--offline", o.offline, "Pretend the network is unreachable");
  cli.add_option("--remote-settings", o.remoteSettings, "Fetch the remote settings from this URL (http, https or file)")
      ->type_name("URL");
  scene.option = cli.add_option("--scene", scene.text, "Open the scene with this build index")->type_name("INDEX");
  cli.add_option("--log-level", o.logLevel, "Lowest level printed: debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
  frameSeconds.option =
      cli.add_option("--frame-seconds", frameSeconds.text, "Length of one frame on the simulated clock (0.001 to 1)")
          ->type_name("SECONDS");
  auto* shot = cli.add_option("--screenshot", o.screenshot, "Save the drawn frame to this PNG file and stop");
  // Giving --at without --screenshot fails inside parse, so it ends in the ParseError branch below
  // with exit code 2.
  at.option =
      cli.add_option("--at", at.text, "Seconds of game-clock time at which --screenshot takes the frame (default 0)")
          ->type_name("SECONDS")
          ->needs(shot);
  cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 toggles)");
  level.option =
      cli.add_option(
             "--level", level.text,
             "Play this level of the career (0 is the first); opens the gameplay scene instead of the title screen")
          ->type_name("LEVEL");
  cli.add_flag("--autoplay,--autopilot", o.autopilot,
               "Let the built-in autopilot play the level (headless: it stops with the result); without --level it "
               "goes through the title screen and the menu to the next career level first");
  cli.add_flag("--stats", o.stats,
               "Print frame times when the run ends: median, 99th percentile and the split by phase");
  cli.add_flag("--show-fps", o.showFps, "Show the frame time and frame rate in the top-left corner (F3 toggles)");
  cli.add_flag("--dev", o.dev, "Developer shortcuts: F9 clears the level being played");
  cli.add_flag("--autoplay-break-rules", o.breakRules,
               "With --dev and --autoplay: the autopilot breaks each traffic rule once where the level offers it "
               "(a test drive for the fines)");
  try {
    // CallForHelp derives from ParseError, so it has to be caught first; in the other order --help
    // would be reported as an error. For help, cli.exit prints the text and returns 0.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "busgame: " << e.what() << " (run 'busgame --help' for the options)\n";
    return 2;
  }

  if (seconds.given()) {
    const auto v = finiteNumber(seconds.text);
    // Zero is refused here, unlike for --at, where 0 is a valid moment and the default.
    if (!v || *v <= 0) return reject("--seconds", seconds.text, "expected a number of seconds above 0");
    o.seconds = *v;
  }
  if (seed.given()) {
    const auto v = decimalWhole<std::uint64_t>(seed.text);
    if (!v) return reject("--seed", seed.text, "expected a whole number from 0 to 18446744073709551615");
    o.seed = *v;
  }
  if (memory.given()) {
    // 4194304 MB, which is 4 TiB; the error message prints the same constant, so the two can't
    // drift apart.
    constexpr int kMaxMB = 1 << 22;
    const auto v = decimalWhole<int>(memory.text);
    if (!v || *v < 1 || *v > kMaxMB)
      return reject("--memory-mb", memory.text, "expected a whole number from 1 to " + std::to_string(kMaxMB));
    o.memoryMB = *v;
  }
  if (scene.given()) {
    const auto v = decimalWhole<int>(scene.text);
    // A minus sign is refused, so the default of -1 can only mean that no scene was given. Whether
    // the index exists isn't checked here.
    if (!v) return reject("--scene", scene.text, "expected a scene index, 0 or more");
    o.scene = *v;
  }
  if (frameSeconds.given()) {
    const auto v = finiteNumber(frameSeconds.text);
    // Both ends are accepted: 0.001 and 1 pass.
    if (!v || *v < 0.001 || *v > 1.0)
      return reject("--frame-seconds", frameSeconds.text, "expected a number of seconds from 0.001 to 1");
    o.frameSeconds = *v;
  }
  if (at.given()) {
    const auto v = finiteNumber(at.text);
    if (!v || *v < 0) return reject("--at", at.text, "expected a number of seconds, 0 or more");
    o.screenshotAt = *v;
  }
  if (level.given()) {
    const auto v = decimalWhole<int>(level.text);
    if (!v) return reject("--level", level.text, "expected a level number, 0 or more");
    // Checked before anything is stored: the level is saved as the selection and unlocked.
    if (auto code = checkLevel(*v)) return code;
    o.level = *v;
  }

  // Tested after parsing, so the order of the flags doesn't matter, and --autopilot serves as well
  // as --autoplay because both set the same field.
  if (o.breakRules && !(o.dev && o.autopilot)) {
    std::cerr << "busgame: --autoplay-break-rules needs --dev and --autoplay\n";
    return 2;
  }

  // Filled in after parsing, so the environment is consulted only when no folder was named.
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  if (!o.screenshot.empty()) {
    // Only the text after the last dot counts, in any case: "run.1.PNG" gives ".png" and passes,
    // while a name without a dot gives an empty extension and is refused.
    const auto dot = o.screenshot.rfind('.');
    std::string ext = dot == std::string::npos ? "" : o.screenshot.substr(dot);
    // tolower is undefined for negative values other than EOF, and char may be signed, so bytes
    // outside ASCII go through unsigned char first.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png") return reject("--screenshot", o.screenshot, "must name a .png file");
  }
  return std::nullopt;
}

} // namespace app
