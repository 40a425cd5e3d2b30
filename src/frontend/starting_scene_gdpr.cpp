#include "frontend/starting_scene_gdpr.h"

#include "core/mts.h"
#include "core/pref_keys.h"
#include "platform/preference_store.h"
#include "platform/url_opener.h"

void StartingSceneGDPR::start() {
  auto& store = platform::PreferenceStore::instance();
  waiting_ = !store.hasKey(PrefKeys::kPersonalizedAds);
  if (consentPanel) consentPanel->setActive(waiting_);
  if (waiting_) {
    engine::Log::info("Boot: waiting for the consent answer");
    return;
  }
  handOver();
  startServices(store.getInt(PrefKeys::kPersonalizedAds) == 1);
}

void StartingSceneGDPR::GivePermission(bool toShowPersonalizedAds) {
  if (!waiting_) return; // the panel answers once
  waiting_ = false;
  platform::PreferenceStore::instance().setInt(PrefKeys::kPersonalizedAds, toShowPersonalizedAds ? 1 : 0);
  if (consentPanel) consentPanel->setActive(false);
  startServices(toShowPersonalizedAds);
  handOver();
}

void StartingSceneGDPR::OpenPrivacyPolicy() { platform::openUrl(privacyPolicyLink); }

void StartingSceneGDPR::OpenTermsOfServiceLink() { platform::openUrl(termsOfServiceLink); }

void StartingSceneGDPR::ProceedToNextLevel() {
  engine::Log::info("Boot: loading the main menu");
  auto load = engine::SceneManager::loadSceneAsync(MTS::MAINMENU_INDEX);
  // The countdown's bar starts again from empty and now shows the menu's load.
  if (LoadingPanel) {
    LoadingPanel->HidePanelNow();
    LoadingPanel->ShowPanel(kMenuLoadSeconds);
    LoadingPanel->followLoad(std::move(load));
  }
}

// The services are not waited for: the menu loads on time whatever they report.
void StartingSceneGDPR::startServices(bool personalised) {
  if (adsCaller) {
    adsCaller->showPersonalizedAds = personalised;
    adsCaller->InitiateAdsNow();
  }
  if (analyticsStarter) analyticsStarter->StartAnalytics(personalised);
}

void StartingSceneGDPR::handOver() {
  // The panel stays past the hand-over, so it is up while the menu loads behind it.
  if (LoadingPanel) LoadingPanel->ShowPanel(kHandOverSeconds + kMenuLoadSeconds);
  invoke("ProceedToNextLevel", kHandOverSeconds, [this] { ProceedToNextLevel(); });
}
