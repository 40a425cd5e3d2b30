#pragma once
// Cruise control: holds full throttle up to the speed it was set at, above 15 km/h.

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

class CruiseController : public engine::Behaviour {
public:
  static inline engine::Ref<CruiseController> instance;
  static constexpr float kMinimumSpeed = 15.0f; // km/h

  engine::Ref<platform::Image> myImage;
  engine::Ref<platform::AuthoredTween> mydt;           // the animation shown while cruise is on
  platform::Color restColor = platform::colors::white; // the button's colour while cruise is off
  bool applyCruise = false;
  float speedToSet = 0.0f;

  // The button: switches cruise off, or on at the current speed when above 15 km/h.
  void setCruise();
  void disableCruiseControl();

protected:
  void awake() override;
  void update() override;
};
