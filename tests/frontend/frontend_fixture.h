#pragma once
// A running engine with an in-memory store and no device overrides, for the front end's parts.

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "support/engine_test.h"

namespace testing_support {

class FrontEndTest : public EngineTest {
protected:
  FrontEndTest() { platform::PreferenceStore::install(&store); }
  ~FrontEndTest() override {
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
    engine::Device::setSystemMemoryOverrideMB(std::nullopt);
    engine::Device::setNetworkOverride(std::nullopt);
  }
  platform::PreferenceStore store; // in memory
};

} // namespace testing_support
