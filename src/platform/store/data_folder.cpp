/*
 * Builds the preference store's default file path by joining kFileName onto the application's data
 * path.
 */
#include "platform/engine/device.h"
#include "platform/preference_store.h"

namespace platform {

std::filesystem::path PreferenceStore::defaultFile() {
  return std::filesystem::path(engine::Application::dataPath()) / kFileName;
}

} // namespace platform
