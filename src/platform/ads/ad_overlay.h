#pragma once
// The house ads drawn with the widget kit: a canvas above every other, kept across scene
// loads, with a card per visible banner view and a full-screen card with its countdown and
// close control while an interstitial, rewarded video or app-open ad is on screen.

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace platform::ads_detail {

class NetworkCore;
struct AdUnit;

class AdOverlay {
public:
  explicit AdOverlay(std::shared_ptr<NetworkCore> core) : core_(std::move(core)) {}
  // Main thread, once a frame.
  void sync(double now);
  // The widgets went with their engine objects (a test's fresh scene): build anew when needed.
  void forgetIfGone();

private:
  struct BannerCard {
    std::weak_ptr<AdUnit> unit;
    engine::Ref<engine::GameObject> object;
  };
  Canvas& canvas();
  void buildFullScreen(int promotion, bool rewarded);
  engine::Ref<engine::GameObject> buildBanner(const AdUnit& unit);

  std::shared_ptr<NetworkCore> core_;
  engine::Ref<Canvas> canvas_;
  engine::Ref<engine::GameObject> fullScreen_;
  engine::Ref<Text> countdown_;
  std::vector<BannerCard> banners_;
};

} // namespace platform::ads_detail
