/*
 * Builds the ad manager object, hands it the loaded house ad content and ties it to remote config
 * downloads. Content flows from loadHouseAds into the manager's fields, and its network settings
 * also serve as the defaults whenever a download is applied. The build does not start the ads:
 * startAdsWithoutBootScene does that itself after building. The camera adjustment is separate and
 * can be attached to a camera without touching the manager.
 */
#include "scenes/prefabs/ad_orchestrator.h"

#include "core/pref_keys.h"
#include "platform/preference_store.h"
#include "scenes/prefabs/ui_layout.h"
#include "services/banner_camera_adjustment.h"
#include "services/house_ad_content.h"
#include "services/remote_config_controller.h"

namespace scenes {

namespace {

constexpr int kBannerStripSortingOrder = 4800; // above the HUD, below the ads

// The build's ad unit ids on the house network.
void setUnitIds(AdsCallerManager& m) {
  m.bannerUnitId = "busgame-house/banner";
  m.bannerLowEndUnitId = "busgame-house/banner-low-end";
  m.mrecUnitId = "busgame-house/mrec";
  m.smartBannerUnitId = "busgame-house/smart-banner";
  m.interstitialHighFloorUnitId = "busgame-house/interstitial-high";
  m.interstitialMedFloorUnitId = "busgame-house/interstitial-medium";
  m.interstitialLowFloorUnitId = "busgame-house/interstitial-low";
  m.interstitialLowEndUnitId = "busgame-house/interstitial-low-end";
  m.rewardedUnitId = "busgame-house/rewarded";
  m.appOpenUnitId = "busgame-house/app-open";
}

// The network's latency, fill rate and ad lengths are value assets: the remote settings see
// them, and a download reaches the running network too.
void followRemoteSettings(engine::GameObject& obj, const platform::AdNetworkSettings& defaults) {
  house_ads::registerValueAssets(defaults);
  // The singleton reference may still be empty, so a search of the scene objects is the fallback.
  // With no controller at all, the value assets stay registered but nothing listens for downloads.
  RemoteConfigController* remote = RemoteConfigController::Instance.get();
  if (!remote) remote = engine::findObjectOfType<RemoteConfigController>(true);
  if (!remote) return;
  // The listener needs an event to attach to, so one is created if the controller has none; an
  // existing event is kept along with its other listeners.
  if (!remote->onRemoteConfigDownload)
    remote->onRemoteConfigDownload = std::make_shared<GameEvent>("onRemoteConfigDownload");
  auto& follow = obj.addComponent<GameEventListenerResponse>();
  follow.listener.Event_ = remote->onRemoteConfigDownload;
  // The defaults are captured by value because the callback outlives this call. The manager is
  // looked up again at each raise, and a download that arrives before the ads are initiated
  // configures nothing here.
  follow.toInvokeOnRaise.addListener([defaults] {
    const AdsCallerManager* ads = AdsCallerManager::instance.get();
    if (ads && ads->isInitiated) platform::AdNetworkSdk::Configure(house_ads::settingsFromValueAssets(defaults));
  });
}

} // namespace

AdsCallerManager& buildAdOrchestrator() {
  if (AdsCallerManager* live = AdsCallerManager::instance.get()) return *live;
  const house_ads::HouseAdContent ads = house_ads::loadHouseAds();
  engine::CreationBatch batch;
  engine::GameObject& obj = engine::GameObject::create("AdsCallerManager");
  auto& manager = obj.addComponent<AdsCallerManager>();
  setUnitIds(manager);
  manager.networkSettings = ads.network;
  manager.promotions = ads.promotions;
  manager.listener.Event_ = std::make_shared<GameEvent>("hideAllBanners");
  followRemoteSettings(obj, ads.network);

  const UiLayout notice = UiLayout::build("ui/ads_notice.json");
  platform::Canvas& canvas = notice.canvas();
  canvas.setEnabled(false);
  // The notice canvas is an object of its own, so it has to be kept across scene loads for the
  // manager's reference to stay usable.
  engine::dontDestroyOnLoad(canvas.gameObject());
  auto& text = obj.addComponent<AdsTextCanvas>();
  text.canvas = canvas;
  manager.adsCanvas = text;
  return manager;
}

void startAdsWithoutBootScene() {
  AdsCallerManager* built = nullptr;
  try {
    built = &buildAdOrchestrator();
  } catch (const content::ContentError& e) {
    // Outside any scene there is no scene build to fail: the level plays on without ads.
    engine::Log::error(std::string("No ads: ") + e.what());
    return;
  }
  AdsCallerManager& ads = *built;
  // With no stored choice the default of 1 counts as personalised. The flag is set before the ads
  // are initiated so that it is already in place when they start.
  ads.showPersonalizedAds = platform::PreferenceStore::instance().getInt(PrefKeys::kPersonalizedAds, 1) == 1;
  ads.InitiateAdsNow();
}

// The reduced viewport keeps 660 of 720 units, about 0.917 of the height, measured from the
// bottom. Without a HUD area the function stops after the camera part and builds no strip.
void addBannerCameraAdjustment(engine::Camera& camera, engine::GameObject* hudArea) {
  auto& adjust = camera.gameObject().addComponent<BannerCameraAdjustment>();
  adjust.thisCamera = camera;
  // The banners along the top are at most 56 of the 720 reference units high; 4 more for air.
  adjust.rect = {0.0f, 0.0f, 1.0f, 1.0f - 60.0f / 720.0f};
  if (!hudArea) return;
  adjust.hudArea = platform::RectTransform::of(*hudArea);
  platform::Canvas& strip = platform::Canvas::create("BannerStrip", kBannerStripSortingOrder);
  auto& bar = platform::widgets::panel(strip.transform(), "Strip", {0.5f, 1}, {0, 0}, {0, 60}, platform::colors::black,
                                       "Square");
  platform::RectTransform& r = platform::RectTransform::of(bar.gameObject());
  // Anchoring to both top corners stretches the strip across the canvas, which is why the panel
  // was created with a width of 0 and a height of 60.
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  bar.raycastTarget = false;
  strip.setEnabled(false);
  adjust.bannerStrip = strip;
}

} // namespace scenes
