#pragma once
// The layer rule read off the include lines of the source tree:
//   - src/platform includes no game, content, scene or app header;
//   - game, content, scene, app, benchmark and non-platform test files include no SDL,
//     OpenGL/epoxy, Bullet, SQLite or ENet header (platform tests may);
//   - nothing under src/ includes scenes/ or app/;
//   - content code includes no engine (platform) or game header.

#include <filesystem>
#include <string>
#include <vector>

namespace layers {

struct Violation {
  std::string file; // relative to the source root, with '/' separators
  int line = 0;
  std::string include;
  std::string rule;
};

// The violations in one file, given its path relative to the source root and its text.
std::vector<Violation> checkFile(const std::string& relativePath, const std::string& text);

// Every violation under the source root's app, bench, scenes, src and tests folders.
std::vector<Violation> checkTree(const std::filesystem::path& root);

} // namespace layers
