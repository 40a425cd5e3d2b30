/*
 * Loads, shows and replaces the game's banners, interstitials, rewarded videos and app-open ad.
 * Game code asks for them through integer flags in the preference store, which update takes and
 * resets. Callbacks of banners, interstitials and rewarded videos log and set marks in a shared
 * object, which update applies on the main thread before it looks at the requests; app-open
 * callbacks are posted to the main thread instead. InitiateAdsNow has to run first, since requests
 * wait until isInitiated is set. One instance lives on across scenes, and a second one removes
 * itself.
 */
#include "services/ads_caller_manager.h"

#include <string_view>

#include "core/game_controller_script.h"
#include "core/pref_keys.h"
#include "frontend/optimizations_anr.h"
#include "platform/preference_store.h"
#include "services/house_ad_content.h"

namespace {

platform::PreferenceStore& store() { return platform::PreferenceStore::instance(); }

bool servicesOff() { return store().getInt(PrefKeys::kPServicesDB) != 0; }

// Reads a request flag and, when it is set, resets it: true when it was pending.
bool takeFlag(std::string_view key) {
  // Only the value 1 counts as a request. The flag is reset before the caller acts, so one request
  // is served once.
  if (store().getInt(key) != 1) return false;
  store().setInt(key, 0);
  return true;
}

void logInfo(std::string text) { engine::Log::info(text); }

// The device classes are asked every frame; the system's interfaces at most once a second.
struct ReachabilityCache {
  // Negative means not asked yet, which forces a query on first use.
  double nextCheck = -1;
  bool reachable = false;
};
ReachabilityCache& reachabilityCache() {
  static ReachabilityCache cache;
  return cache;
}
bool networkReachable() {
  ReachabilityCache& c = reachabilityCache();
  const double now = engine::Time::realtimeSinceStartup();
  // An answer obtained at 10.0 s is reused until 11.0 s, so a lost connection can go unnoticed for
  // up to a second.
  if (c.nextCheck < 0 || now >= c.nextCheck) {
    c.reachable = engine::Device::networkReachable();
    c.nextCheck = now + 1.0;
  }
  return c.reachable;
}

} // namespace

// Falls back to a scene search when no instance is registered yet, and registers what it finds.
// The result is null when the scene has none, so callers have to check it.
AdsCallerManager* AdsCallerManager::Instance() {
  if (AdsCallerManager* live = instance.get()) return live;
  AdsCallerManager* found = engine::findObjectOfType<AdsCallerManager>();
  if (found) {
    instance = *found;
    engine::dontDestroyOnLoad(found->gameObject());
  }
  return found;
}

// Only the registered instance clears the reference; a duplicate being destroyed leaves the live
// one in place.
AdsCallerManager::~AdsCallerManager() {
  // Objects on screen go; the handlers hold only the shared marks, never this component.
  if (instance.get() == this) instance = {};
}

void AdsCallerManager::awake() {
  if (AdsCallerManager* live = instance.get(); live && live != this) {
    // The mark keeps update and InitiateAdsNow idle for as long as the doomed object still exists.
    duplicate_ = true;
    engine::destroy(&gameObject());
    return;
  }
  instance = *this;
  engine::dontDestroyOnLoad(gameObject());
  // A nextCheck kept from an earlier run could lie far ahead of the new clock and hold the old
  // answer until then.
  reachabilityCache() = {}; // a new run: the clock starts again

  if (OptimizationsANR::IsLowEnd()) return;
  if (useTestIDs) useTestUnitIds();
  // Clears the result of an earlier session, so a 1 found later stands for a video watched in this
  // one.
  store().setInt(PrefKeys::kRewardWacthed, 0);
}

void AdsCallerManager::start() {
  // Settles the device tier early.
  OptimizationsANR::IsLowEnd();
}

// Has to run before the first request, because each ad is built with the id as it stands at that
// moment.
void AdsCallerManager::useTestUnitIds() {
  for (std::string* id : {&bannerUnitId, &bannerLowEndUnitId, &mrecUnitId, &smartBannerUnitId})
    *id = platform::kTestBannerUnitId;
  for (std::string* id : {&interstitialHighFloorUnitId, &interstitialMedFloorUnitId, &interstitialLowFloorUnitId,
                          &interstitialLowEndUnitId})
    *id = platform::kTestInterstitialUnitId;
  rewardedUnitId = platform::kTestRewardedUnitId;
}

bool AdsCallerManager::AdsPossible() const {
  // Memory exactly equal to RammmSize is not enough, the same bound as in
  // onInitializationComplete.
  return !servicesOff() && networkReachable() && engine::Device::systemMemoryMB() > RammmSize;
}

bool AdsCallerManager::IsMedLowEnd() {
  const int memory = engine::Device::systemMemoryMB();
  // Both memory bounds are exclusive, so 512 MB itself does not count. Services and network are
  // part of the test, so the answer turns false when the connection drops, whatever the memory.
  return !servicesOff() && networkReachable() && memory > 512 && memory < kMedLowEndBelowMB;
}

bool AdsCallerManager::CheckBannerProps() {
  return engine::Screen::width() >= kBannerMinWidth && engine::Screen::height() >= kBannerMinHeight && !servicesOff();
}

// --- start-up ---

void AdsCallerManager::InitiateAdsNow() {
  // Asks the device directly and not through the one-second cache.
  if (duplicate_ || !engine::Device::networkReachable()) return;
  platform::AdNetworkSdk::Configure(house_ads::settingsFromValueAssets(networkSettings));
  platform::AdNetworkSdk::SetPromotions(promotions);
  // The component may be gone by the time the network answers, so the callbacks hold a reference
  // that is checked on arrival and not the this pointer.
  engine::Ref<AdsCallerManager> self = *this;
  platform::AdNetworkSdk::Initialize([self] {
    // On the network's thread: the rest runs in the game's next frame.
    platform::MainThreadExecutor::ExecuteInUpdate([self] {
      if (AdsCallerManager* m = self.get()) m->onInitializationComplete();
    });
  });
  // Set without waiting for the callback, so requests can arrive before any ad exists. The show
  // methods cope with empty slots.
  isInitiated = true;
}

void AdsCallerManager::onInitializationComplete() {
  const int memory = engine::Device::systemMemoryMB();
  if (memory <= RammmSize) return;
  // With the services switched off nothing would ever be shown: nothing is loaded either.
  if (servicesOff()) return;
  // A device in this class gets one banner and one interstitial. Rewarded and app-open ads are not
  // loaded ahead here.
  if (IsMedLowEnd()) {
    buildBanner(BannerSlot::LowEndSmart);
    RequestInterstitial(interstitialLowEndUnitId);
    return;
  }
  if (UseBanner) buildBanner(BannerSlot::Standard);
  if (UseMREC) buildBanner(BannerSlot::MREC);
  if (useSmartBanner) buildBanner(BannerSlot::Smart);
  RequestInterstitial(interstitialHighFloorUnitId);
  RequestInterstitial(interstitialMedFloorUnitId);
  RequestInterstitial(interstitialLowFloorUnitId);
  RequestRewarded();
  RequestAppOpenAd();
}

void AdsCallerManager::UpdateAdsPersonalizationSettings() {
  // Only the value 1 counts as consent. The result is kept in a member that CreateAdRequest reads,
  // so this has to be called again after the preference changes.
  showPersonalizedAds = store().getInt(PrefKeys::kPersonalizedAds) == 1;
}

// The mediation consent is a setting of the whole SDK and not of one request, so both branches set
// it; otherwise the last choice would stick.
platform::AdRequest AdsCallerManager::CreateAdRequest() {
  platform::AdRequestBuilder builder;
  if (showPersonalizedAds) {
    // A player who agreed later gets the partner's consent back.
    platform::AdNetworkSdk::SetMediationConsent(true);
    builder.AddKeyword("game").AddExtra("color_bg", "9B30FF");
  } else {
    platform::AdNetworkSdk::SetMediationConsent(false);
    // The npa extra asks the ad network for non-personalised ads.
    builder.AddExtra("npa", "1");
  }
  return builder.Build();
}

// --- banners ---

void AdsCallerManager::buildBanner(BannerSlot slot) {
  // Gathers what differs between the four banners so that one path below builds them all. The view
  // is a pointer to the member that holds it, through which the new banner is stored.
  struct SlotInfo {
    bool on;
    std::shared_ptr<platform::BannerView>* view;
    const std::string* unitId;
    platform::AdSize size;
    platform::AdPosition position;
    bool showAtOnce;
    const char* name;
  };
  const SlotInfo info = [&]() -> SlotInfo {
    switch (slot) {
    case BannerSlot::MREC:
      return {UseMREC, &mrecView, &mrecUnitId, platform::AdSize::MediumRectangle, platform::AdPosition::BottomLeft,
              false,   "MREC"};
    case BannerSlot::Smart:
      return {useSmartBanner,
              &smartBannerView,
              &smartBannerUnitId,
              platform::AdSize::SmartBanner,
              platform::AdPosition::Top,
              false,
              "Smart banner"};
    case BannerSlot::LowEndSmart:
      return {
          true, &lowEndSmartBannerView, &bannerLowEndUnitId, platform::AdSize::SmartBanner, platform::AdPosition::Top,
          true, "Low-end banner"};
    // Standard leaves the switch and uses the return after it, which also gives the lambda a
    // result on every path.
    case BannerSlot::Standard: break;
    }
    return {UseBanner, &bannerView, &bannerUnitId, platform::AdSize::Banner, platform::AdPosition::TopRight,
            true,      "Banner"};
  }();
  // The low-end slot has no setting of its own and is stopped only by AdsPossible.
  if (!info.on || !AdsPossible()) return;
  // The old banner is taken down before its successor is created, so a rebuild does not stack two
  // in one place.
  if (*info.view) (*info.view)->Destroy();
  auto view = std::make_shared<platform::BannerView>(*info.unitId, info.size, info.position);
  const std::string name = info.name;
  const bool showAtOnce = info.showAtOnce;
  // Shared ownership keeps the marks valid for a callback that arrives after this component is
  // destroyed.
  std::shared_ptr<NetworkMarks> marks = marks_;
  // Each slot has its own bit, so several banners loaded within one frame fit into one mark: slot
  // value 2 gives bit value 4.
  const unsigned bit = 1u << static_cast<unsigned>(slot);
  view->OnBannerAdLoaded = [marks, showAtOnce, bit, name] {
    logInfo(name + " loaded.");
    // Shown by the next frame on the main thread, where the screen can be asked about.
    if (showAtOnce) marks->bannersLoaded.fetch_or(bit);
  };
  view->OnBannerAdLoadFailed = [name](std::string error) { logInfo(name + " failed to load: " + error); };
  view->OnAdFullScreenContentOpened = [name] { logInfo(name + " opening."); };
  view->OnAdFullScreenContentClosed = [name] { logInfo(name + " closed."); };
  // Hidden before loading, so that the banner does not appear by itself and waits for its show
  // request.
  if (!showAtOnce) view->Hide();
  view->LoadAd(CreateAdRequest());
  *info.view = std::move(view);
}

void AdsCallerManager::ShowBanner() {
  if (!CheckBannerProps() || !bannerView) return;
  OnBannerADPShow->Raise();
  bannerView->Show();
  IsBannerActive = true;
}

void AdsCallerManager::ShowSmartBanner() {
  if (!CheckBannerProps() || !smartBannerView) return;
  OnBannerSmartShow->Raise();
  smartBannerView->Show();
  isSmartBannerActive = true;
}

void AdsCallerManager::ShowMRECBanner() {
  if (!UseMREC || !CheckBannerProps() || !mrecView) return;
  mrecView->Show();
  isMRECActive = true;
}

void AdsCallerManager::ShowBannerLowEnd() {
  if (!CheckBannerProps() || !lowEndSmartBannerView) return;
  lowEndSmartBannerView->Show();
  // Shared with the smart banner, so the flag does not tell which of the two was shown.
  isSmartBannerActive = true;
}

void AdsCallerManager::HideMRECBanner() {
  if (!UseMREC || !mrecView) return;
  OnBannerMrectShow->Raise();
  mrecView->Hide();
  isMRECActive = false;
}

void AdsCallerManager::HideBanner() {
  if (!bannerView) return;
  bannerView->Hide();
  IsBannerActive = false;
}

void AdsCallerManager::HideSmartBanner() {
  if (!smartBannerView) return;
  smartBannerView->Hide();
  isSmartBannerActive = false;
}

void AdsCallerManager::HideBannerLowEnd() {
  if (!lowEndSmartBannerView) return;
  lowEndSmartBannerView->Hide();
  isSmartBannerActive = false;
}

// Hides all four kinds whichever is up; each call returns early when its view was not built. The
// base class then runs its own response.
void AdsCallerManager::OnEventRaised() {
  HideBanner();
  HideMRECBanner();
  HideSmartBanner();
  HideBannerLowEnd();
  GameEventListenerMB::OnEventRaised();
}

// --- interstitials ---

void AdsCallerManager::RequestInterstitial(const std::string& unitId) {
  // Equal ids (the test ids) fill the first matching slot.
  std::unique_ptr<platform::InterstitialAd>* slot = nullptr;
  if (unitId == interstitialHighFloorUnitId)
    slot = &interstitialHighFloor;
  else if (unitId == interstitialMedFloorUnitId)
    slot = &interstitialMedFloor;
  else if (unitId == interstitialLowFloorUnitId)
    slot = &interstitialLowFloor;
  else if (unitId == interstitialLowEndUnitId)
    slot = &interstitialLowEnd;
  // An id that matches none of the four settings is ignored.
  if (!slot) return;
  if (*slot) (*slot)->Destroy();
  auto ad = std::make_unique<platform::InterstitialAd>(unitId);
  std::shared_ptr<NetworkMarks> marks = marks_;
  ad->OnAdLoaded = [unitId] { logInfo("Interstitial " + unitId + " loaded."); };
  ad->OnAdFailedToLoad = [marks, unitId](std::string error) {
    logInfo("Interstitial " + unitId + " failed to load: " + error);
    // Failing and closing both count as a reason to hide the loading screen, so it goes away
    // whether or not an ad was seen. The screen itself is touched later, in applyNetworkMarks.
    marks->loadingScreenHides.fetch_add(1);
  };
  ad->OnAdOpening = [unitId] { logInfo("Interstitial " + unitId + " opening."); };
  ad->OnAdClosed = [marks, unitId] {
    logInfo("Interstitial " + unitId + " closed.");
    marks->loadingScreenHides.fetch_add(1);
  };
  ad->LoadAd(CreateAdRequest());
  *slot = std::move(ad);
}

// The canvas is shown first, even when no ad turns out to be ready.
void AdsCallerManager::ShowIntAd() {
  if (adsCanvas) adsCanvas->ShowCanvas();
  const auto loaded = [](const std::unique_ptr<platform::InterstitialAd>& ad) { return ad && ad->IsLoaded(); };
  if (IsMedLowEnd()) {
    // An empty slot only starts loading. The player sees nothing this time, and a later request
    // can show the ad.
    if (!interstitialLowEnd) {
      RequestInterstitial(interstitialLowEndUnitId);
      return;
    }
    if (!interstitialLowEnd->IsLoaded()) return;
    interstitialLowEnd->Show();
    RequestInterstitial(interstitialLowEndUnitId);
  } else {
    // The high-floor slot stands for all three: as long as it is empty, the whole set is
    // requested.
    if (!interstitialHighFloor) {
      RequestInterstitial(interstitialHighFloorUnitId);
      RequestInterstitial(interstitialMedFloorUnitId);
      RequestInterstitial(interstitialLowFloorUnitId);
      return;
    }
    // Tries the floors from high to low and shows the first that is loaded. Then it requests that
    // floor again along with those above it, which were not ready. After a medium ad, high and
    // medium are requested and the low one is kept.
    if (loaded(interstitialHighFloor)) {
      interstitialHighFloor->Show();
      RequestInterstitial(interstitialHighFloorUnitId);
    } else if (loaded(interstitialMedFloor)) {
      interstitialMedFloor->Show();
      RequestInterstitial(interstitialHighFloorUnitId);
      RequestInterstitial(interstitialMedFloorUnitId);
    } else if (loaded(interstitialLowFloor)) {
      interstitialLowFloor->Show();
      RequestInterstitial(interstitialHighFloorUnitId);
      RequestInterstitial(interstitialMedFloorUnitId);
      RequestInterstitial(interstitialLowFloorUnitId);
    } else {
      return;
    }
  }
  // Reached only when an ad was shown, since every other path has returned.
  OnInterstitialShow->Raise();
}

// --- rewarded videos ---

void AdsCallerManager::RequestRewarded() {
  auto ad = std::make_unique<platform::RewardedAd>(rewardedUnitId);
  std::shared_ptr<NetworkMarks> marks = marks_;
  // One payout per video, whatever the network reports.
  auto paid = std::make_shared<std::atomic<bool>>(false);
  ad->OnAdLoaded = [] { logInfo("Rewarded video loaded."); };
  ad->OnAdFailedToLoad = [](std::string error) { logInfo("Rewarded video failed to load: " + error); };
  ad->OnAdOpening = [] { logInfo("Rewarded video opening."); };
  ad->OnAdFailedToShow = [marks](std::string error) {
    logInfo("Rewarded video failed to show: " + error);
    // Only marked here: a new request replaces rewardedAd and so destroys the object whose
    // callback is still running.
    marks->rewardedNeedsReplacing = true;
  };
  ad->OnUserEarnedReward = [marks, paid](platform::AdReward reward) {
    logInfo("HandleRewardBasedVideoRewarded event received for " + std::to_string(static_cast<int>(reward.amount)) +
            " " + reward.type);
    // The exchange returns the previous value, so the first report finds false and is counted, and
    // a repeated one finds true and is dropped.
    if (!paid->exchange(true)) marks->rewardsEarned.fetch_add(1);
  };
  ad->OnAdClosed = [marks] {
    logInfo("Rewarded video closed.");
    marks->rewardedNeedsReplacing = true;
  };
  ad->LoadAd(CreateAdRequest());
  rewardedAd = std::move(ad);
}

void AdsCallerManager::RewardedAdShowMultiple() {
  if (adsCanvas) adsCanvas->ShowCanvas();
  // With no video yet the call only starts loading one, and with one still loading it does
  // nothing. The player has to ask again in both cases.
  if (!rewardedAd) {
    RequestRewarded();
    return;
  }
  if (!rewardedAd->IsLoaded()) return;
  rewardedAd->Show();
  OnRewardShow->Raise();
}

// --- app-open ad ---

void AdsCallerManager::RequestAppOpenAd() {
  if (!useAppOpen) return;
  engine::Ref<AdsCallerManager> self = *this;
  // The callback is posted to the main thread before it touches the component. After a failure the
  // slot is empty, and ShowAppOpenAd then returns at once.
  platform::AppOpenAd::Load(appOpenUnitId, platform::AdOrientation::LandscapeLeft, CreateAdRequest(),
                            [self](std::shared_ptr<platform::AppOpenAd> ad, std::string error) {
                              platform::MainThreadExecutor::ExecuteInUpdate([self, ad, error] {
                                AdsCallerManager* m = self.get();
                                if (!m) return;
                                if (!error.empty()) logInfo("AppOpenAd failed to load: " + error);
                                m->appOpenAd = ad; // nothing on an error
                              });
                            });
}

void AdsCallerManager::ShowAppOpenAd() {
  if (!useAppOpen || isShowingAppOpenAd || !appOpenAd) return;
  engine::Ref<AdsCallerManager> self = *this;
  // Wraps an action so that it runs on the main thread in a later update, and only if the
  // component still exists.
  const auto onMain = [self](auto fn) {
    return [self, fn] {
      platform::MainThreadExecutor::ExecuteInUpdate([self, fn] {
        if (AdsCallerManager* m = self.get()) fn(*m);
      });
    };
  };
  // An app-open ad is used once: drop the old one, then load the next so that it is ready for the
  // next return to the game.
  const auto replace = [](AdsCallerManager& m) {
    if (m.appOpenAd) m.appOpenAd->Destroy();
    m.appOpenAd = nullptr;
    m.RequestAppOpenAd();
  };
  // Both re-post to the game's next frame, which clears the flag, replaces the ad and logs.
  appOpenAd->OnAdDidDismissFullScreenContent = onMain([replace](AdsCallerManager& m) {
    m.isShowingAppOpenAd = false;
    logInfo("AppOpenAd dismissed.");
    replace(m);
  });
  // Written out and not wrapped by onMain, because this callback carries an error text.
  appOpenAd->OnAdFailedToPresentFullScreenContent = [self, replace](std::string error) {
    platform::MainThreadExecutor::ExecuteInUpdate([self, replace, error] {
      AdsCallerManager* m = self.get();
      if (!m) return;
      m->isShowingAppOpenAd = false;
      logInfo("AppOpenAd failed to present: " + error);
      replace(*m);
    });
  };
  appOpenAd->OnAdDidPresentFullScreenContent = onMain([](AdsCallerManager& m) {
    m.isShowingAppOpenAd = true;
    logInfo("AppOpenAd presented.");
  });
  appOpenAd->OnAdDidRecordImpression = [] { logInfo("AppOpenAd recorded an impression."); };
  appOpenAd->OnPaidEvent = [](std::string currency, long long value) {
    logInfo("AppOpenAd received a paid event. (currency: " + currency + ", value: " + std::to_string(value) + ")");
  };
  appOpenAd->Show();
  OnAppOpenShow->Raise();
}

void AdsCallerManager::onApplicationPause(bool paused) {
  // A pause value of false means that the player has come back to the game.
  if (!paused && useAppOpen) ShowAppOpenAd();
}

// --- every frame ---

void AdsCallerManager::applyNetworkMarks() {
  // Each exchange reads and clears in one atomic step, so a mark set by another thread at the same
  // moment is either seen now or kept for the next frame.
  if (marks_->rewardsEarned.exchange(0) > 0) {
    // Stored before the event is raised, so listeners already find the value.
    store().setInt(PrefKeys::kRewardWacthed, 1);
    onRewardComplete->Raise();
  }
  if (marks_->loadingScreenHides.exchange(0) > 0)
    if (GameControllerScript* gc = GameControllerScript::instance.get(); gc && gc->loadingScreen)
      gc->loadingScreen->setActive(false);
  if (marks_->rewardedNeedsReplacing.exchange(false)) RequestRewarded();
  // A banner that shows itself once loaded still needs a landscape screen of banner size.
  if (const unsigned loaded = marks_->bannersLoaded.exchange(0); loaded != 0)
    for (BannerSlot slot : {BannerSlot::Standard, BannerSlot::LowEndSmart})
      if ((loaded & (1u << static_cast<unsigned>(slot))) && viewOf(slot) && CheckBannerProps()) viewOf(slot)->Show();
}

// Returns a reference to the member itself, so a caller sees the banner currently in the slot.
std::shared_ptr<platform::BannerView>& AdsCallerManager::viewOf(BannerSlot slot) {
  switch (slot) {
  case BannerSlot::MREC: return mrecView;
  case BannerSlot::Smart: return smartBannerView;
  case BannerSlot::LowEndSmart: return lowEndSmartBannerView;
  case BannerSlot::Standard: break;
  }
  return bannerView;
}

void AdsCallerManager::pollRequestFlags() {
  // The test stops at the first pending flag and leaves the others set. Two interstitial requests
  // in one frame are therefore served in two successive frames.
  if (takeFlag(PrefKeys::kPauseAdCallDB) || takeFlag(PrefKeys::kLvlCompleteAdCallDB) ||
      takeFlag(PrefKeys::kLvlFailedAdCallDB))
    ShowIntAd();
  const bool medLowEnd = IsMedLowEnd();
  // takeFlag stands first so that the request is used up even on a device that does not serve it;
  // the other way round it would stay pending in the store.
  if (takeFlag(PrefKeys::kMRECAdCallDBShow) && !medLowEnd) ShowMRECBanner();
  // Hide comes after show, so when both are pending in one frame the banner ends up hidden.
  if (takeFlag(PrefKeys::kMRECAdCallDBHide) && !medLowEnd) HideMRECBanner();
  if (takeFlag(PrefKeys::kSmartBannerAdCallDBShow) && !medLowEnd) ShowSmartBanner();
  if (takeFlag(PrefKeys::kSmartBannerAdCallDBHide) && !medLowEnd) HideSmartBanner();
  if (takeFlag(PrefKeys::kBannerAdCallDBShow)) ShowBanner();
  if (takeFlag(PrefKeys::kBannerAdCallDBHide) && !medLowEnd) HideBanner();
  if (takeFlag(PrefKeys::kBannerAdRegenerate)) buildBanner(medLowEnd ? BannerSlot::LowEndSmart : BannerSlot::Standard);
  if (takeFlag(PrefKeys::kRewardAdCallDB)) RewardedAdShowMultiple();
}

void AdsCallerManager::update() {
  if (duplicate_) return;
  // Runs ahead of the checks below, so an earned reward is paid out and the loading screen goes
  // away even if the connection has been lost since.
  applyNetworkMarks();
  // Requests are not taken while ads are impossible; their flags stay in the store and are served
  // once the conditions hold again.
  if (OptimizationsANR::IsLowEnd() || !isInitiated || !AdsPossible()) return;
  pollRequestFlags();
}
