/*
 * Polls once a second whether a banner is up and, on a change, switches the camera viewport, the
 * HUD transform and the strip canvas together. The flag reduced_ remembers which state is applied,
 * so an unchanged banner costs only the check. The viewport saved at start and the HUD values
 * saved at the shrink are what the way back restores.
 */
#include "services/banner_camera_adjustment.h"

#include "platform/ad_network.h"
#include "services/ads_caller_manager.h"

void BannerCameraAdjustment::start() {
  if (thisCamera) originalRect = thisCamera->rect;
  invokeRepeating("CheckBannerAdjustments", kCheckDelaySeconds, kCheckDelaySeconds,
                  [this] { CheckBannerAdjustments(); });
}

void BannerCameraAdjustment::CheckBannerAdjustments() {
  const AdsCallerManager* ads = AdsCallerManager::instance.get();
  // A banner that showed itself on loading is on screen without the orchestrator's flag.
  const bool banner =
      ads && (ads->isSmartBannerActive || platform::AdNetworkSdk::BannerVisible(platform::AdSize::Banner) ||
              platform::AdNetworkSdk::BannerVisible(platform::AdSize::SmartBanner));
  if (banner && !reduced_)
    ReduceCameraHeight();
  else if (!banner && reduced_)
    IncreseCameraHeight();
}

void BannerCameraAdjustment::ReduceCameraHeight() {
  if (thisCamera) thisCamera->rect = rect;
  // Saving only while not yet reduced keeps a repeated call from storing the shrunk pivot and
  // scale as the originals.
  if (platform::RectTransform* hud = hudArea.get(); hud && !reduced_) {
    hudPivot_ = hud->pivot;
    hudScale_ = hud->transform().localScale();
    // Shrunk about its bottom centre to the viewport's height: the strip above is the banner's.
    const float s = rect.height;
    // With the default height of 0.9, a scale of 1 becomes 0.9 in x and y, while z is kept.
    hud->pivot = {0.5f, 0.0f};
    hud->transform().setLocalScale({hudScale_.x * s, hudScale_.y * s, hudScale_.z});
  }
  if (bannerStrip) bannerStrip->setEnabled(true);
  reduced_ = true;
}

void BannerCameraAdjustment::IncreseCameraHeight() {
  if (thisCamera) thisCamera->rect = originalRect;
  if (platform::RectTransform* hud = hudArea.get(); hud && reduced_) {
    hud->pivot = hudPivot_;
    hud->transform().setLocalScale(hudScale_);
  }
  if (bannerStrip) bannerStrip->setEnabled(false);
  reduced_ = false;
}
