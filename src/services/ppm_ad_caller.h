#pragma once
// The ad request facade: any scene asks for an ad by writing a request flag into the
// preference store and returns at once; the persistent ad orchestrator polls the flags and
// shows the ad. lastAdLocation tells a requester which placement a paid-out reward was for.

#include <string_view>

#include "core/game_enums.h"

class PPMAdCaller {
public:
  // The key of the name of the last requested location.
  static constexpr std::string_view ADLOCATIONKEY = "AdLocation";
  // The location of the last request other than CloseAd (kept in memory only).
  static inline AdLocation lastAdLocation = AdLocation::MainMenu;

  static void SetAdCall(AdType adType, AdLocation adLocation, bool on);
  static void ShowHideBanner(bool on) { SetAdCall(AdType::Banner, AdLocation::Banner, on); }
  static void ShowHideMREC(bool on) { SetAdCall(AdType::MREC, AdLocation::MREC, on); }
  static void ShowHideSmartBanner(bool on) { SetAdCall(AdType::SmartBanner, AdLocation::SmartBanner, on); }
  static void RegenerateBannerAd();
  // Whether "AdCall_{0}" of that type is 1.
  static bool GetAdCall(AdType adType);
  // Write or test the completion flag "AdCompleteCall_{0}" of that type.
  static void SetAdCompleteCall(AdType adType, bool on);
  static bool GetAdCompleteCall(AdType adType);
};
