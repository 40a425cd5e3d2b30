#include "services/ads_caller_manager.h"

#include "platform/engine.h"

AdsCallerManager& AdsCallerManager::instance() {
  static AdsCallerManager manager;
  return manager;
}

void AdsCallerManager::InitiateAdsNow() {
  ++initiateCalls;
  engine::Log::info(std::string("Ads: starting, personalised ") + (showPersonalizedAds ? "on" : "off"));
}
