#pragma once
// The boot scene's ad orchestrator on the house network, in a test of its own: an in-memory
// store, a device with memory and a network, a 1280 x 720 screen, and a network that fills
// every load after 0.2 s with short ads.

#include <optional>

#include "core/pref_keys.h"
#include "core/value_asset.h"
#include "core/value_asset_registry.h"
#include "platform/ad_network.h"
#include "platform/preference_store.h"
#include "platform/window.h"
#include "scenes/prefabs/ad_orchestrator.h"
#include "services/ads_caller_manager.h"
#include "services/house_ad_content.h"
#include "services/ppm_ad_caller.h"
#include "support/engine_test.h"

namespace testing_support {

class AdOrchestratorFixture : public EngineTest {
protected:
  static constexpr double kLatency = 0.2;
  static constexpr double kRewardedSeconds = 3.0;
  static constexpr double kInterstitialSeconds = 2.0;

  AdOrchestratorFixture() {
    platform::PreferenceStore::install(&store);
    ValueAssetRegistry::instance().clear();
    engine::Device::setNetworkOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Device::setSystemMemoryOverrideMB(4096);
    platform::PresentationConfig c;
    c.width = 1280;
    c.height = 720;
    platform::Presentation::install(eng(), c);
    PPMAdCaller::lastAdLocation = AdLocation::MainMenu;
  }
  ~AdOrchestratorFixture() override {
    engine::Input::releaseAll();
    engine_.reset();
    ValueAssetRegistry::instance().clear();
    engine::Device::setNetworkOverride(std::nullopt);
    engine::Device::setSystemMemoryOverrideMB(std::nullopt);
    platform::PreferenceStore::install(nullptr);
  }

  // Builds the orchestrator as the boot scene does, with the fixture's network settings in the
  // value assets, as remote settings would give them.
  AdsCallerManager& build() {
    AdsCallerManager& m = scenes::buildAdOrchestrator();
    setAsset(house_ads::kLatencyAsset, kLatency);
    setAsset(house_ads::kFillRateAsset, 1.0);
    setAsset(house_ads::kRewardedSecondsAsset, kRewardedSeconds);
    setAsset(house_ads::kInterstitialSecondsAsset, kInterstitialSeconds);
    frames(1);
    return m;
  }
  static void setAsset(const char* name, double value) {
    ValueAssetRegistry::instance().getOrCreate<FloatValue>(name, 0.0f)->SetValue(static_cast<float>(value));
  }
  // Builds, starts the ads and lets the network initialise and load every format.
  AdsCallerManager& started() {
    AdsCallerManager& m = build();
    m.InitiateAdsNow();
    run(2 * kLatency + 0.1);
    return m;
  }
  // Runs frames for `s` seconds, letting the network deliver what fell due after each.
  void run(double s) {
    const double end = engine::Time::unscaledTime() + s;
    while (engine::Time::unscaledTime() < end - 1e-9) {
      frames(1);
      platform::AdNetworkSdk::Settle();
    }
  }
  int stored(std::string_view key) { return store.getInt(key); }
  void request(std::string_view flag) { store.setInt(flag, 1); }
  static bool fullScreen() { return platform::AdNetworkSdk::CurrentFullScreen().active; }

  platform::PreferenceStore store; // in memory
};

} // namespace testing_support
