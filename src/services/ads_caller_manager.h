#pragma once
// The persistent ad orchestrator's entry points the boot scene and the menu call. Until the
// ad networks are wired in, it keeps the player's choice and counts the start-up calls, so the
// callers can be checked; showing ads starts here once the networks exist.

class AdsCallerManager {
public:
  // The one orchestrator, living across scene loads.
  static AdsCallerManager& instance();

  // Whether ad requests ask for personalised ads.
  bool showPersonalizedAds = false;
  // How often the ad services were started (once per boot in play).
  int initiateCalls = 0;

  // Starts the ad services with the current personalisation choice.
  void InitiateAdsNow();
};
