#pragma once
// An engine on the simulated clock with a fresh in-memory store, and helpers that read the
// level and mode flags of the store.

#include <string>

#include "core/pref_keys.h"
#include "core/progress_manager.h"
#include "platform/preference_store.h"
#include "support/engine_test.h"

namespace levelselect_testing {

class StoreEngineTest : public testing_support::EngineTest {
protected:
  StoreEngineTest() { platform::PreferenceStore::install(&store); }
  ~StoreEngineTest() override {
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
  }
  bool levelUnlocked(int n) { return ProgressManager::GetLevelUnlocked(n); }
  bool modeUnlocked(int n) { return ProgressManager::GetModeUnlocked(n); }
  bool flag(std::string_view key) { return ProgressManager::GetBool(key); }

  platform::PreferenceStore store; // in memory
};

} // namespace levelselect_testing
