/*
 * Writes ad requests as integers into the preference store. A request sets a flag to 1, chosen by
 * ad type and, for interstitials, by location; nothing here sets that flag back. It also records
 * the location's name and the type's on or off state, which GetAdCall reads back. Completion flags
 * live under separate keys.
 */
#include "services/ppm_ad_caller.h"

#include <string_view>

#include "core/pref_keys.h"
#include "platform/preference_store.h"

namespace {

platform::PreferenceStore& store() { return platform::PreferenceStore::instance(); }

void raise(std::string_view flag) { store().setInt(flag, 1); }

} // namespace

void PPMAdCaller::SetAdCall(AdType adType, AdLocation adLocation, bool on) {
  const bool closing = adLocation == AdLocation::CloseAd;
  switch (adType) {
  case AdType::Interstitial:
    // Any other location, CloseAd among them, raises no interstitial flag, yet the name and the on
    // state are still stored below.
    if (adLocation == AdLocation::MainMenu || adLocation == AdLocation::LevelClear)
      raise(PrefKeys::kLvlCompleteAdCallDB);
    else if (adLocation == AdLocation::LevelPause)
      raise(PrefKeys::kPauseAdCallDB);
    else if (adLocation == AdLocation::LevelFail)
      raise(PrefKeys::kLvlFailedAdCallDB);
    break;
  case AdType::Reward: raise(PrefKeys::kRewardAdCallDB); break;
  case AdType::MREC: raise(on ? PrefKeys::kMRECAdCallDBShow : PrefKeys::kMRECAdCallDBHide); break;
  case AdType::Banner: raise(on ? PrefKeys::kBannerAdCallDBShow : PrefKeys::kBannerAdCallDBHide); break;
  case AdType::SmartBanner: raise(on ? PrefKeys::kSmartBannerAdCallDBShow : PrefKeys::kSmartBannerAdCallDBHide); break;
  }
  // After a reward request at LevelClear and then one with CloseAd, lastAdLocation is still
  // LevelClear, while the stored name is that of CloseAd.
  if (!closing) lastAdLocation = adLocation;
  store().setString(ADLOCATIONKEY, EnumName(adLocation));
  store().setInt(PrefKeys::AdCall(adType), on ? 1 : 0);
}

void PPMAdCaller::RegenerateBannerAd() { raise(PrefKeys::kBannerAdRegenerate); }

bool PPMAdCaller::GetAdCall(AdType adType) { return store().getInt(PrefKeys::AdCall(adType)) == 1; }

void PPMAdCaller::SetAdCompleteCall(AdType adType, bool on) {
  store().setInt(PrefKeys::AdCompleteCall(adType), on ? 1 : 0);
}

bool PPMAdCaller::GetAdCompleteCall(AdType adType) { return store().getInt(PrefKeys::AdCompleteCall(adType)) == 1; }
