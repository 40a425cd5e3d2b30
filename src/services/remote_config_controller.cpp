/*
 * Copies remote settings into the registry's value assets, matched by asset name. The start step
 * sorts the registered assets into four typed lists and then subscribes, so assets must be
 * registered before it runs, or the listing must be run again, for settings to reach them. Each
 * notification goes through the static instance to the update function, which offers an asset's
 * current value as the default, parses the text it gets back and assigns it if it passes. When all
 * four lists are done it raises the download event.
 */
#include "services/remote_config_controller.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/value_asset_registry.h"
#include "platform/analytics.h"

namespace {

// The whole text must be consumed: "12x" reads 12 but stops before the x, so it fails. In that
// case out already holds 12, so callers must ignore it on false.
bool parseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parseFloat(const std::string& text, float& out) {
  // Without this check an empty text would pass as 0, because strtof then leaves end at the start,
  // which is also the end.
  if (text.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // Refuses trailing characters, and also "inf", "nan" and overflow, which strtof returns as
  // non-finite values. The output is written only after this test.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool parseBool(const std::string& text, bool& out) {
  if (text == "True" || text == "true") return out = true, true;
  if (text == "False" || text == "false") return out = false, true;
  return false;
}

void unusable(const std::string& name, const std::string& text, const char* kind) {
  engine::Log::warning("Remote settings: \"" + name + "\" = \"" + text + "\" is not " + kind + ", kept as it was");
}

} // namespace

const char* RemoteConfigController::keyName(Keys key) {
  // Indexed by the enum's number, so the order here must match Keys; a new key needs an entry at
  // the same position.
  static const char* const kNames[] = {
      "Ads_InGame", "PriceMultiple", "LevelClearRewardMultiple", "RewardedAdMultiple", "TestAds", "Ads_AD", "Ads_UN"};
  return kNames[static_cast<int>(key)];
}

void RemoteConfigController::registerGameValues() {
  ValueAssetRegistry& r = ValueAssetRegistry::instance();
  r.getOrCreate<BoolValue>(keyName(Keys::Ads_InGame), true);
  r.getOrCreate<FloatValue>(keyName(Keys::PriceMultiple), 1.0f);
  r.getOrCreate<IntValue>(keyName(Keys::LevelClearRewardMultiple), 1);
  r.getOrCreate<IntValue>(keyName(Keys::RewardedAdMultiple), 2000);
  r.getOrCreate<BoolValue>(keyName(Keys::TestAds), false);
  r.getOrCreate<StringValue>(keyName(Keys::Ads_AD), "");
  r.getOrCreate<StringValue>(keyName(Keys::Ads_UN), "");
}

void RemoteConfigController::awake() {
  // The newest controller wins: an older one (from an earlier boot scene) goes at once.
  if (RemoteConfigController* old = Instance.get(); old && old != this) engine::destroyImmediate(&old->gameObject());
  Instance = *this;
  engine::dontDestroyOnLoad(gameObject());
  if (!onRemoteConfigDownload) onRemoteConfigDownload = std::make_shared<GameEvent>("onRemoteConfigDownload");
}

void RemoteConfigController::start() {
  listRegisteredAssets();
  // The callback captures no controller and asks Instance when it fires, so the call reaches
  // whichever one is registered then.
  subscription_ = platform::AnalyticsService::subscribeRemoteSettingsUpdated([] {
    if (RemoteConfigController* registered = Instance.get()) registered->MyOnRemoteConfigsUpdateFunction();
  });
}

void RemoteConfigController::onDestroy() {
  // Zero means not subscribed, as for a controller destroyed before its start ran.
  if (subscription_) platform::AnalyticsService::unsubscribeRemoteSettingsUpdated(subscription_);
  subscription_ = 0;
}

void RemoteConfigController::listRegisteredAssets() {
  ValueAssetRegistry& registry = ValueAssetRegistry::instance();
  // Emptying the lists first lets this run again without listing an asset twice.
  stringValuesRC.clear();
  intValuesRC.clear();
  floatValuesRC.clear();
  boolValuesRC.clear();
  for (const std::string& name : registry.names()) {
    if (auto s = registry.find<StringValue>(name)) stringValuesRC.push_back(s);
    if (auto i = registry.find<IntValue>(name)) intValuesRC.push_back(i);
    if (auto f = registry.find<FloatValue>(name)) floatValuesRC.push_back(f);
    if (auto b = registry.find<BoolValue>(name)) boolValuesRC.push_back(b);
  }
}

void RemoteConfigController::MyOnRemoteConfigsUpdateFunction() {
  using platform::AnalyticsService;
  for (const auto& asset : stringValuesRC)
    if (asset) asset->value = AnalyticsService::getRemoteSetting(asset->name(), asset->value);
  for (const auto& asset : intValuesRC) {
    if (!asset) continue;
    const std::string text = AnalyticsService::getRemoteSetting(asset->name(), std::to_string(asset->value));
    int v = 0;
    // For an int asset at 2, "3" sets 3, "2.5" is logged and keeps 2, and "0" or "-5" keeps 2
    // without a log line.
    if (!parseInt(text, v))
      unusable(asset->name(), text, "a whole number");
    else if (v > 0)
      asset->value = v;
  }
  for (const auto& asset : floatValuesRC) {
    if (!asset) continue;
    const std::string fallback = std::to_string(asset->value);
    const std::string text = AnalyticsService::getRemoteSetting(asset->name(), fallback);
    float v = 0;
    if (!parseFloat(text, v))
      unusable(asset->name(), text, "a number");
    else if (v > 0)
      asset->value = v;
  }
  for (const auto& asset : boolValuesRC) {
    if (!asset) continue;
    const std::string text = AnalyticsService::getRemoteSetting(asset->name(), asset->value ? "True" : "False");
    bool v = false;
    if (!parseBool(text, v))
      unusable(asset->name(), text, "True or False");
    else
      asset->value = v;
  }
  // Raised after the last list, so listeners see the complete set, and raised even when no value
  // changed.
  if (onRemoteConfigDownload) onRemoteConfigDownload->Raise();
}
