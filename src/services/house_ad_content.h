#pragma once
// The house network's content (content/ads/house_ads.json): the promotion cards it serves and
// the defaults of its load latency, fill rate and ad lengths. The defaults become value assets
// ("adLoadLatency", "adFillRate", "adInterstitialSeconds", "adRewardedSeconds"), so remote
// settings can overwrite them before the network starts. Errors name the file and the field,
// e.g. `ads/house_ads.json: network.fillRate: must be a number between 0 and 1 (is 2)`.

#include <string>
#include <vector>

#include "platform/ad_network.h"

namespace house_ads {

inline constexpr const char* kLatencyAsset = "adLoadLatency";
inline constexpr const char* kFillRateAsset = "adFillRate";
inline constexpr const char* kInterstitialSecondsAsset = "adInterstitialSeconds";
inline constexpr const char* kRewardedSecondsAsset = "adRewardedSeconds";

struct HouseAdContent {
  platform::AdNetworkSettings network;
  std::vector<platform::HousePromotion> promotions;
};

// Reads a content file; `name` is how errors name it. Throws content::ContentError.
HouseAdContent readHouseAds(const std::string& path, const std::string& name);
// Reads content/ads/house_ads.json.
HouseAdContent loadHouseAds();

// Makes the value assets with the content's defaults (kept when they exist), so the remote
// settings see them.
void registerValueAssets(const platform::AdNetworkSettings& defaults);
// The network's settings from the value assets, made with the content's defaults when missing.
platform::AdNetworkSettings settingsFromValueAssets(const platform::AdNetworkSettings& defaults);

} // namespace house_ads
