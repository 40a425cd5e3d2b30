#include "platform/preference_store.h"

namespace platform {

GamePreferences::GamePreferences(std::filesystem::path file) : store_(std::move(file)), module_(store_) {
  PreferenceStore::install(&store_);
  if (engine::Engine::exists()) {
    engine::Engine::current().addModule(&module_);
    joinedEngine_ = true;
  }
}

GamePreferences::~GamePreferences() {
  if (joinedEngine_ && engine::Engine::exists()) engine::Engine::current().removeModule(&module_);
  store_.commit();
  if (&PreferenceStore::instance() == &store_) PreferenceStore::install(nullptr);
}

} // namespace platform
