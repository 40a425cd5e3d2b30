// The request facade: which flag each request writes, which location it remembers, and the
// location name and on/off value every request stores.

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "platform/preference_store.h"
#include "services/ppm_ad_caller.h"

namespace {

// Drives the static request facade over an in-memory preference store and reads back the keys it
// wrote. This list holds the flags a request could set, so each case can check that its own flag
// went to 1 and that the others stayed at 0. The parameterised test covers the general request
// call. The last test covers the shorthands, the banner regeneration and the separate completion
// flags.
const std::vector<std::string_view> kAllFlags = {
    PrefKeys::kPauseAdCallDB,           PrefKeys::kLvlCompleteAdCallDB, PrefKeys::kLvlFailedAdCallDB,
    PrefKeys::kRewardAdCallDB,          PrefKeys::kMRECAdCallDBShow,    PrefKeys::kMRECAdCallDBHide,
    PrefKeys::kBannerAdCallDBShow,      PrefKeys::kBannerAdCallDBHide,  PrefKeys::kSmartBannerAdCallDBShow,
    PrefKeys::kSmartBannerAdCallDBHide, PrefKeys::kBannerAdRegenerate};

struct RequestCase {
  AdType type;
  AdLocation location;
  bool on;
  // For an interstitial the location picks the flag; for the banner and MREC types the on/off
  // value picks between the Show and the Hide key.
  std::optional<std::string_view> flag; // none: no flag is set
  bool remembersLocation;
};

class RequestRuleTest : public ::testing::TestWithParam<RequestCase> {
protected:
  RequestRuleTest() { platform::PreferenceStore::install(&store); }
  // The store is a member and dies right after this body, so the facade must not be left pointing
  // at it.
  ~RequestRuleTest() override { platform::PreferenceStore::install(nullptr); }
  platform::PreferenceStore store; // in memory
};

TEST_P(RequestRuleTest, ARequestSetsItsFlagRemembersItsLocationAndStoresItsNameAndValue) {
  const RequestCase& c = GetParam();
  // A location the request cannot be mistaken for.
  PPMAdCaller::lastAdLocation = AdLocation::RewindReward;
  PPMAdCaller::SetAdCall(c.type, c.location, c.on);
  // The test for a present flag guards the dereference, so a case with none expects 0 for every
  // key in the list.
  for (std::string_view flag : kAllFlags) EXPECT_EQ(store.getInt(flag), c.flag && *c.flag == flag ? 1 : 0) << flag;
  // lastAdLocation is static and survives from case to case. No row asks for RewindReward, so
  // finding it still there means the request left the location alone.
  EXPECT_EQ(PPMAdCaller::lastAdLocation, c.remembersLocation ? c.location : AdLocation::RewindReward);
  // The name is stored even when the location is not remembered: a CloseAd request writes its name
  // here while lastAdLocation keeps its old value.
  EXPECT_EQ(store.getString(PPMAdCaller::ADLOCATIONKEY), EnumName(c.location));
  EXPECT_EQ(PPMAdCaller::GetAdCall(c.type), c.on);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.getInt("AdCall_" + std::string(EnumName(c.type)), -1), c.on ? 1 : 0);
}

// The flag goes to 1 even for a request with the value false: an interstitial at LevelPause with
// false still sets the pause flag, and only the AdCall_ key holds the 0. The two rows without a
// flag differ in memory: MenuTestDrive is remembered, CloseAd is not.
INSTANTIATE_TEST_SUITE_P(
    Rule, RequestRuleTest,
    ::testing::Values(
        RequestCase{AdType::Interstitial, AdLocation::MainMenu, true, PrefKeys::kLvlCompleteAdCallDB, true},
        RequestCase{AdType::Interstitial, AdLocation::LevelClear, true, PrefKeys::kLvlCompleteAdCallDB, true},
        RequestCase{AdType::Interstitial, AdLocation::LevelPause, false, PrefKeys::kPauseAdCallDB, true},
        RequestCase{AdType::Interstitial, AdLocation::LevelFail, true, PrefKeys::kLvlFailedAdCallDB, true},
        RequestCase{AdType::Interstitial, AdLocation::CloseAd, true, std::nullopt, false},
        RequestCase{AdType::Interstitial, AdLocation::MenuTestDrive, true, std::nullopt, true},
        RequestCase{AdType::Reward, AdLocation::LevelSkipReward, true, PrefKeys::kRewardAdCallDB, true},
        RequestCase{AdType::Reward, AdLocation::CloseAd, false, PrefKeys::kRewardAdCallDB, false},
        RequestCase{AdType::MREC, AdLocation::MREC, true, PrefKeys::kMRECAdCallDBShow, true},
        RequestCase{AdType::MREC, AdLocation::MREC, false, PrefKeys::kMRECAdCallDBHide, true},
        RequestCase{AdType::Banner, AdLocation::Banner, true, PrefKeys::kBannerAdCallDBShow, true},
        RequestCase{AdType::Banner, AdLocation::CloseAd, false, PrefKeys::kBannerAdCallDBHide, false},
        RequestCase{AdType::SmartBanner, AdLocation::SmartBanner, true, PrefKeys::kSmartBannerAdCallDBShow, true},
        RequestCase{AdType::SmartBanner, AdLocation::LevelPause, false, PrefKeys::kSmartBannerAdCallDBHide, true}));

TEST(PPMAdCallerTest, TheShorthandsAndTheCompletionFlagsWriteTheirKeys) {
  platform::PreferenceStore store;
  platform::PreferenceStore::install(&store);
  PPMAdCaller::ShowHideBanner(false);
  PPMAdCaller::ShowHideMREC(true);
  PPMAdCaller::ShowHideSmartBanner(true);
  PPMAdCaller::RegenerateBannerAd();
  EXPECT_EQ(store.getInt(PrefKeys::kBannerAdCallDBHide), 1);
  EXPECT_EQ(store.getInt(PrefKeys::kMRECAdCallDBShow), 1);
  EXPECT_EQ(store.getInt(PrefKeys::kSmartBannerAdCallDBShow), 1);
  EXPECT_EQ(store.getInt(PrefKeys::kBannerAdRegenerate), 1);
  // Left by the smart banner shorthand, the last of the three; the regenerate call after it does
  // not change the location.
  EXPECT_EQ(PPMAdCaller::lastAdLocation, AdLocation::SmartBanner);
  PPMAdCaller::SetAdCompleteCall(AdType::Reward, true);
  EXPECT_TRUE(PPMAdCaller::GetAdCompleteCall(AdType::Reward));
  EXPECT_EQ(store.getInt("AdCompleteCall_Reward"), 1);
  // A completion flag that was never written reads as false, and setting the one for Reward does
  // not touch it.
  EXPECT_FALSE(PPMAdCaller::GetAdCompleteCall(AdType::Interstitial));
  PPMAdCaller::SetAdCompleteCall(AdType::Reward, false);
  EXPECT_FALSE(PPMAdCaller::GetAdCompleteCall(AdType::Reward));
  // The store is a local here, so it is uninstalled by hand before it goes out of scope.
  platform::PreferenceStore::install(nullptr);
}

} // namespace
