// The network's part of the engine frame: it runs the main-thread executor's work, publishes
// the clock to the network's thread, steps the full-screen ad (countdown, close control,
// Escape or B) and keeps the ad widgets in step with what is on screen.

#include <thread>
#include <utility>

#include "platform/ad_network.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/network_core.h"
#include "platform/engine.h"

namespace platform {

namespace ads_detail {

namespace {

class HouseAdModule : public engine::EngineModule {
public:
  HouseAdModule() : core_(std::make_shared<NetworkCore>()), overlay_(core_) {
    reachable_ = engine::Device::networkReachable();
  }
  ~HouseAdModule() override { core_->stop(); }

  int order() const override { return 50; }

  void beginFrame() override {
    for (auto& fn : core_->takeMainThreadWork())
      if (fn) fn();
    const double now = engine::Time::unscaledTime();
    // Asking the system for its interfaces every frame is costly; once a second is plenty.
    if (now >= nextReachabilityCheck_) {
      reachable_ = engine::Device::networkReachable();
      nextReachabilityCheck_ = now + 1.0;
    }
    core_->publishClock(now, reachable_);
  }

  void lateStep() override {
    const double now = engine::Time::unscaledTime();
    const bool closeKey = engine::Input::getButtonDown(engine::actions::kCancel);
    core_->stepFullScreen(now, closeKey);
    overlay_.sync(now);
  }

  void sceneUnloading() override { overlay_.forgetIfGone(); }

  const std::shared_ptr<NetworkCore>& core() const { return core_; }

private:
  std::shared_ptr<NetworkCore> core_;
  AdOverlay overlay_;
  bool reachable_ = true;
  double nextReachabilityCheck_ = 0;
};

} // namespace

std::shared_ptr<NetworkCore> currentCore() { return engine::Engine::current().ensureModule<HouseAdModule>().core(); }

} // namespace ads_detail

using ads_detail::currentCore;

void MainThreadExecutor::ExecuteInUpdate(std::function<void()> fn) {
  if (ads_detail::NetworkCore* core = ads_detail::networkThreadCore())
    core->postToMain(std::move(fn));
  else
    currentCore()->postToMain(std::move(fn));
}

void AdNetworkSdk::Initialize(std::function<void()> onComplete) { currentCore()->initialize(std::move(onComplete)); }
bool AdNetworkSdk::IsInitialized() { return currentCore()->initialized(); }
void AdNetworkSdk::Configure(const AdNetworkSettings& settings) { currentCore()->configure(settings); }
AdNetworkSettings AdNetworkSdk::Settings() { return currentCore()->settings(); }
void AdNetworkSdk::SetPromotions(std::vector<HousePromotion> promotions) {
  currentCore()->setPromotions(std::move(promotions));
}
void AdNetworkSdk::SetMediationConsent(bool consent) { currentCore()->setConsent(consent); }
bool AdNetworkSdk::MediationConsent() { return currentCore()->consent(); }
AdRequest AdNetworkSdk::LastRequest() { return currentCore()->lastRequest(); }
AdNetworkSdk::Showing AdNetworkSdk::CurrentFullScreen() { return currentCore()->showing(engine::Time::unscaledTime()); }
bool AdNetworkSdk::CloseFullScreen() { return currentCore()->requestClose(); }
bool AdNetworkSdk::BannerVisible(AdSize size) { return currentCore()->bannerVisible(size); }
void AdNetworkSdk::Settle() { currentCore()->settle(); }

} // namespace platform
