// The ad objects the game holds: thin handles on units of the network core.

#include <utility>

#include "platform/ad_network.h"
#include "platform/ads/network_core.h"

namespace platform {

using ads_detail::AdUnit;
using ads_detail::currentCore;
using ads_detail::UnitCallbacks;
using ads_detail::UnitKind;

namespace {

// A unit refers to its core weakly, so this gives null once the core is gone and the handles'
// calls then do nothing. The returned pointer keeps the core alive until the call is done.
std::shared_ptr<ads_detail::NetworkCore> coreOf(const std::shared_ptr<AdUnit>& unit) {
  return unit ? unit->core.lock() : nullptr;
}

} // namespace

AdRequestBuilder& AdRequestBuilder::AddKeyword(std::string keyword) {
  request_.keywords.push_back(std::move(keyword));
  return *this;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(std::string key, std::string value) {
  // A key added twice keeps the later value, while keywords are simply appended, repeats included.
  request_.extras[std::move(key)] = std::move(value);
  return *this;
}

// --- banner views ---

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unit_(currentCore()->makeUnit(UnitKind::Banner, std::move(unitId), size, position)), size_(size) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& request) {
  // The handlers are copied here, so one assigned after LoadAd isn't seen by that load.
  UnitCallbacks cb;
  cb.loaded = OnBannerAdLoaded;
  cb.failedToLoad = OnBannerAdLoadFailed;
  cb.opening = OnAdFullScreenContentOpened;
  cb.closed = OnAdFullScreenContentClosed;
  if (auto core = coreOf(unit_)) core->load(unit_, request, std::move(cb));
}

void BannerView::Show() {
  // Records a wish: a banner shown before its load has finished appears once the load succeeds.
  if (auto core = coreOf(unit_)) core->setVisible(unit_, true);
}

void BannerView::Hide() {
  if (auto core = coreOf(unit_)) core->setVisible(unit_, false);
}

void BannerView::Destroy() {
  if (auto core = coreOf(unit_)) core->destroy(unit_);
}

// --- interstitials ---

InterstitialAd::InterstitialAd(std::string unitId)
    : unit_(currentCore()->makeUnit(UnitKind::Interstitial, std::move(unitId), AdSize::Banner, AdPosition::Top)) {}

InterstitialAd::~InterstitialAd() { Destroy(); }

void InterstitialAd::LoadAd(const AdRequest& request) {
  // Load takes just the two load handlers; the opening and closing ones are read in Show and can
  // still change until then.
  UnitCallbacks cb;
  cb.loaded = OnAdLoaded;
  cb.failedToLoad = OnAdFailedToLoad;
  if (auto core = coreOf(unit_)) core->load(unit_, request, std::move(cb));
}

bool InterstitialAd::IsLoaded() const {
  auto core = coreOf(unit_);
  // True between a successful load and the show. Showing moves the unit on, so each show needs a
  // load of its own.
  return core && core->isLoaded(unit_);
}

void InterstitialAd::Show() {
  UnitCallbacks cb;
  cb.opening = OnAdOpening;
  cb.closed = OnAdClosed;
  // No failedToShow is passed, so a Show refused by the core ends without a callback.
  if (auto core = coreOf(unit_)) core->showFullScreen(unit_, std::move(cb));
}

void InterstitialAd::Destroy() {
  if (auto core = coreOf(unit_)) core->destroy(unit_);
}

// Reads the unit directly, so it still works after the core has gone. The reference is valid as
// long as the ad object lives.
const std::string& InterstitialAd::unitId() const { return unit_->unitId; }

// --- rewarded videos ---

RewardedAd::RewardedAd(std::string unitId)
    : unit_(currentCore()->makeUnit(UnitKind::Rewarded, std::move(unitId), AdSize::Banner, AdPosition::Top)) {}

RewardedAd::~RewardedAd() {
  // If the video is on screen, its session still holds the unit and the callbacks, so reward and
  // close are still reported.
  if (auto core = coreOf(unit_)) core->destroy(unit_);
}

void RewardedAd::LoadAd(const AdRequest& request) {
  UnitCallbacks cb;
  cb.loaded = OnAdLoaded;
  cb.failedToLoad = OnAdFailedToLoad;
  if (auto core = coreOf(unit_)) core->load(unit_, request, std::move(cb));
}

bool RewardedAd::IsLoaded() const {
  auto core = coreOf(unit_);
  return core && core->isLoaded(unit_);
}

void RewardedAd::Show() {
  UnitCallbacks cb;
  cb.opening = OnAdOpening;
  cb.failedToShow = OnAdFailedToShow;
  cb.earned = OnUserEarnedReward;
  cb.closed = OnAdClosed;
  if (auto core = coreOf(unit_)) core->showFullScreen(unit_, std::move(cb));
}

// --- app-open ads ---

void AppOpenAd::Load(std::string unitId, AdOrientation /*orientation*/, const AdRequest& request,
                     std::function<void(std::shared_ptr<AppOpenAd>, std::string)> callback) {
  auto core = currentCore();
  // The local pointer ends with this function; the queued answer holds the unit until it wraps it
  // in an AppOpenAd, or reports a null ad with an error text.
  auto unit = core->makeUnit(UnitKind::AppOpen, std::move(unitId), AdSize::Banner, AdPosition::Top);
  UnitCallbacks cb;
  cb.appOpenLoaded = std::move(callback);
  core->load(unit, request, std::move(cb));
}

AppOpenAd::AppOpenAd(std::shared_ptr<AdUnit> unit) : unit_(std::move(unit)) {}

// A load callback that keeps no copy of the pointer it receives ends the ad, and its unit is
// destroyed with it.
AppOpenAd::~AppOpenAd() { Destroy(); }

void AppOpenAd::Show() {
  // The game first gets this object in the load callback, so its handlers are set after loading
  // and read here.
  UnitCallbacks cb;
  cb.closed = OnAdDidDismissFullScreenContent;
  cb.failedToShow = OnAdFailedToPresentFullScreenContent;
  cb.presented = OnAdDidPresentFullScreenContent;
  cb.impression = OnAdDidRecordImpression;
  cb.paid = OnPaidEvent;
  if (auto core = coreOf(unit_)) core->showFullScreen(unit_, std::move(cb));
}

void AppOpenAd::Destroy() {
  if (auto core = coreOf(unit_)) core->destroy(unit_);
}

} // namespace platform
