#pragma once
// Makes room for a banner along the top of the screen: while the smart banner (or the
// standard banner) is on screen the camera's viewport shrinks to `rect`, and the HUD area,
// when given, shrinks with it towards the bottom, so the banner covers neither the picture's
// top nor the HUD. IncreseCameraHeight gives both their room back.
//
// The first look is one second after the first frame; it looks again every second after it,
// so a banner that loads late, or hides when a menu opens, moves the view along.

#include "platform/engine.h"
#include "platform/ui.h"

class BannerCameraAdjustment : public engine::Behaviour {
public:
  static constexpr float kCheckDelaySeconds = 1.0f;

  engine::Ref<engine::Camera> thisCamera;
  engine::ViewportRect rect{0.0f, 0.0f, 1.0f, 0.9f};
  engine::ViewportRect originalRect;
  engine::Ref<platform::RectTransform> hudArea;
  // Covers the strip above the shrunk HUD (what the HUD parks above its top edge), when given.
  engine::Ref<platform::Canvas> bannerStrip;

  void CheckBannerAdjustments();
  void ReduceCameraHeight();
  void IncreseCameraHeight();
  bool reduced() const { return reduced_; }

protected:
  void start() override;

private:
  bool reduced_ = false;
  engine::Vec2 hudPivot_{0.5f, 0.5f};
  engine::Vec3 hudScale_{1, 1, 1};
};
