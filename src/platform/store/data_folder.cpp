#include <cstdlib>

#include "platform/engine/device.h"
#include "platform/preference_store.h"

namespace platform {

namespace fs = std::filesystem;

fs::path PreferenceStore::standardDataFolder() {
  // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "busgame";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "busgame";
  return fs::current_path() / "busgame-data";
}

fs::path PreferenceStore::dataFolder() {
  const std::string& path = engine::Application::dataPath();
  return path.empty() ? standardDataFolder() : fs::path(path);
}

fs::path PreferenceStore::defaultFile() { return dataFolder() / kFileName; }

} // namespace platform
