/*
 * Reads the house-ad JSON into network settings and promotion cards, and gives up at the first
 * field that is unknown, out of range or wrongly empty. The settings then pass through value
 * assets: registering creates them from the content's defaults, and a later call reads back
 * whatever they hold by then.
 */
#include "services/house_ad_content.h"

#include <set>

#include "content/json_reader.h"
#include "core/value_asset.h"
#include "core/value_asset_registry.h"

namespace house_ads {

namespace {

const std::set<std::string> kKinds = {"mode", "vehicle", "garage"};

// A misspelt optional key would otherwise go unnoticed and leave its default in force, so it is
// reported under its own name.
void rejectUnknown(const content::Field& f, const std::set<std::string>& known, const char* record) {
  for (const std::string& key : f.keys())
    if (!known.contains(key)) f.failAt(key.c_str(), std::string("is not a field of ") + record);
}

platform::HousePromotion readPromotion(const content::Field& f) {
  rejectUnknown(f, {"kind", "title", "text", "sprite"}, "a promotion");
  platform::HousePromotion p;
  p.kind = f["kind"].asString();
  if (!kKinds.contains(p.kind)) f["kind"].fail("\"" + p.kind + "\" is not a promotion kind (mode, vehicle or garage)");
  p.title = f["title"].asString();
  if (p.title.empty()) f["title"].fail("must not be empty");
  // Text and sprite may be left out: the card then has an empty text and the sprite name "Star".
  p.text = f.stringOr("text", "");
  p.sprite = f.stringOr("sprite", "Star");
  return p;
}

// An asset that already exists keeps its value and the authored number is ignored; that number
// also serves when no asset is returned.
float assetValue(const char* name, double authored) {
  auto asset = ValueAssetRegistry::instance().getOrCreate<FloatValue>(name, static_cast<float>(authored));
  return asset ? asset->GetValue() : static_cast<float>(authored);
}

} // namespace

HouseAdContent readHouseAds(const std::string& path, const std::string& name) {
  const nlohmann::json doc = content::readJsonFile(path);
  const content::Field root(doc, name, "");
  rejectUnknown(root, {"network", "promotions"}, "the house-ad file");
  HouseAdContent out;
  // The block and its fields are optional, and what is left out keeps the value AdNetworkSettings
  // starts with. The two ad lengths begin at 1, so an interstitialSeconds of 0 is refused.
  if (root.has("network")) {
    const content::Field n = root["network"];
    rejectUnknown(n, {"loadLatencySeconds", "fillRate", "interstitialSeconds", "rewardedSeconds"}, "the network");
    if (n.has("loadLatencySeconds")) out.network.loadLatencySeconds = n["loadLatencySeconds"].asNumber(0, 60);
    if (n.has("fillRate")) out.network.fillRate = n["fillRate"].asNumber(0, 1);
    if (n.has("interstitialSeconds")) out.network.interstitialSeconds = n["interstitialSeconds"].asNumber(1, 120);
    if (n.has("rewardedSeconds")) out.network.rewardedSeconds = n["rewardedSeconds"].asNumber(1, 120);
  }
  const content::Field list = root["promotions"];
  // One bad card rejects the whole file, as nothing is returned before the loop ends.
  if (list.size() == 0) list.fail("must hold at least one promotion");
  for (size_t i = 0; i < list.size(); ++i) out.promotions.push_back(readPromotion(list.at(i)));
  return out;
}

HouseAdContent loadHouseAds() { return readHouseAds(content::contentPath("ads/house_ads.json"), "ads/house_ads.json"); }

// Only the side effect counts here: reading the settings creates the missing assets, and the
// returned copy is dropped.
void registerValueAssets(const platform::AdNetworkSettings& defaults) { settingsFromValueAssets(defaults); }

platform::AdNetworkSettings settingsFromValueAssets(const platform::AdNetworkSettings& defaults) {
  // Starting from a copy carries over any setting that has no value asset of its own.
  platform::AdNetworkSettings s = defaults;
  s.loadLatencySeconds = assetValue(kLatencyAsset, defaults.loadLatencySeconds);
  s.fillRate = assetValue(kFillRateAsset, defaults.fillRate);
  s.interstitialSeconds = assetValue(kInterstitialSecondsAsset, defaults.interstitialSeconds);
  s.rewardedSeconds = assetValue(kRewardedSecondsAsset, defaults.rewardedSeconds);
  return s;
}

} // namespace house_ads
