#pragma once
// The rear-view picture: cameras looking back from the vehicle, switched on and off together by
// the HUD button (and off when the player changes vehicles).

#include <vector>

#include "platform/engine.h"

class RearViewCameraController : public engine::Behaviour {
public:
  static inline engine::Ref<RearViewCameraController> instance;

  std::vector<engine::Ref<engine::GameObject>> allRearCams;

  void showRearViewCam();
  void hideRearViewCam();
  // Whether the rear view shows now (the HUD button flips it).
  bool showing() const { return showing_; }
  void toggleRearViewCam() { showing_ ? hideRearViewCam() : showRearViewCam(); }

protected:
  void awake() override;
  void start() override;
  void onDestroy() override;

private:
  void setAll(bool on);
  bool showing_ = false;
};
