#include "platform/preference_store.h"

namespace platform {

GamePreferences::GamePreferences(std::filesystem::path file) : store_(std::move(file)) {
  PreferenceStore::install(&store_);
}

// The store's own destructor commits and uninstalls it.
GamePreferences::~GamePreferences() = default;

} // namespace platform
