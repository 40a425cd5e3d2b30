/*
 * Finds includes that cross the layers of a source tree, reading plain text line by line without a
 * preprocessor. The tree walk hands each source file's relative path and text to the single-file
 * check, which derives the file's area from its path once and then tests each include name against
 * that area's rules. Between the helpers an empty string means "not an include" or "no rule
 * broken". Names are matched by prefix as written and are not resolved to real files.
 */
#include "layers/include_rules.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

namespace layers {

namespace {

// The closing slash makes an entry match a folder, not a file such as "core_x.h". Keep the count
// equal to the list: a spare element would be an empty prefix, which matches every name.
constexpr std::array<std::string_view, 9> kGameFolders{"core/",     "route/",    "driving/",
                                                       "traffic/",  "modes/",    "frontend/",
                                                       "guidance/", "services/", "minigames/"};

// substr() shortens the length to what is there, so a name shorter than the prefix compares
// unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isGameHeader(std::string_view inc) {
  for (std::string_view f : kGameFolders)
    if (startsWith(inc, f)) return true;
  return false;
}

// The third-party libraries only the platform layer may see.
bool isPlatformLibrary(std::string_view inc) {
  // Entries without a slash cover a family of headers: "SDL" takes both "SDL.h" and "SDL2/SDL.h".
  static constexpr std::array<std::string_view, 8> prefixes{"SDL", "epoxy/", "GL/", "bt", "Bullet", "sqlite3",
                                                            "enet/", "LinearMath/"};
  for (std::string_view p : prefixes)
    if (startsWith(inc, p)) return true;
  return false;
}

enum class Area { Platform, PlatformTest, Content, Game, Scenes, App, OtherTest, Bench, Other };

// The narrower folders must be tested before the wider ones: with "src/" first,
// "src/platform/x.cpp" would count as game code.
Area areaOf(std::string_view path) {
  if (startsWith(path, "src/platform/")) return Area::Platform;
  if (startsWith(path, "src/content/")) return Area::Content;
  if (startsWith(path, "src/")) return Area::Game;
  if (startsWith(path, "scenes/")) return Area::Scenes;
  if (startsWith(path, "app/")) return Area::App;
  if (startsWith(path, "tests/platform/")) return Area::PlatformTest;
  if (startsWith(path, "tests/")) return Area::OtherTest;
  if (startsWith(path, "bench/")) return Area::Bench;
  return Area::Other;
}

// The included name of an #include line, or empty.
std::string includedName(std::string_view line) {
  // Blanks may stand before and after the '#'. In "  #  include <sqlite3.h>" the '#' is at 2, the
  // word at 5 and the '<' at 13, which gives "sqlite3.h".
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string_view::npos || line.substr(i, 7) != "include") return {};
  i = line.find_first_of("\"<", i + 7);
  if (i == std::string_view::npos) return {};
  const char close = line[i] == '"' ? '"' : '>';
  const std::size_t end = line.find(close, i + 1);
  if (end == std::string_view::npos) return {};
  return std::string(line.substr(i + 1, end - i - 1));
}

// The rule an include breaks in a file of this area, or empty.
std::string brokenRule(Area area, std::string_view inc) {
  const bool upper = startsWith(inc, "scenes/") || startsWith(inc, "app/");
  switch (area) {
  case Area::Platform:
    if (isGameHeader(inc) || startsWith(inc, "content/") || upper)
      return "the platform layer includes no game, content, scene or app header";
    return {};
  case Area::Content:
    if (startsWith(inc, "platform/") || isGameHeader(inc)) return "content code includes no engine or game header";
    if (upper) return "src/ includes nothing from scenes/ or app/";
    if (isPlatformLibrary(inc)) return "only the platform layer includes SDL, GL, Bullet, SQLite or ENet";
    return {};
  case Area::Game:
    if (upper) return "src/ includes nothing from scenes/ or app/";
    // Game files are also held to the library rule below.
    [[fallthrough]];
  case Area::Scenes:
  case Area::App:
  case Area::OtherTest:
  case Area::Bench:
    if (isPlatformLibrary(inc)) return "only the platform layer includes SDL, GL, Bullet, SQLite or ENet";
    return {};
  case Area::PlatformTest:
  case Area::Other:
    return {};
  }
  return {};
}

bool isSource(const std::filesystem::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".cc";
}

} // namespace

std::vector<Violation> checkFile(const std::string& relativePath, const std::string& text) {
  std::vector<Violation> out;
  const Area area = areaOf(relativePath);
  std::istringstream in(text);
  std::string line;
  // The step sits in the loop header, so lines skipped by continue are still counted.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string inc = includedName(line);
    if (inc.empty()) continue;
    std::string rule = brokenRule(area, inc);
    if (!rule.empty()) out.push_back({relativePath, number, inc, std::move(rule)});
  }
  return out;
}

std::vector<Violation> checkTree(const std::filesystem::path& root) {
  std::vector<Violation> out;
  for (const char* top : {"app", "bench", "scenes", "src", "tests"}) {
    const std::filesystem::path dir = root / top;
    // The directory iterator throws on a folder that does not exist, so an absent one is passed
    // over.
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      std::ifstream f(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << f.rdbuf();
      // generic_string() gives '/' on every system, which the prefixes in areaOf() rely on.
      const std::string rel = std::filesystem::relative(entry.path(), root).generic_string();
      for (Violation& v : checkFile(rel, text.str())) out.push_back(std::move(v));
    }
  }
  return out;
}

} // namespace layers
