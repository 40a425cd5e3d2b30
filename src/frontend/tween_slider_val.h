#pragma once
// Fills a slider from its current value to 1 over a set time (the loading panel's bar); it
// starts a fill each time it is enabled.

#include <functional>

#include "platform/engine.h"
#include "platform/ui.h"

class TweenSliderVal : public engine::Behaviour {
public:
  engine::Ref<platform::Slider> theSlider;
  float timeToFill = 3.0f; // seconds
  // What is really done (a scene load's progress, 0 to 1). While a fill runs the bar never
  // shows less than this, so a load that is quicker than the timed fill is shown as it is.
  std::function<float()> progressSource;

  // A fill already running completes at once and the bar starts again from 0.
  void StartFill();
  void StopFill();
  bool filling() const { return running_; }

protected:
  void onEnable() override { StartFill(); }
  // Unscaled time: the bar keeps moving while a paused level loads the menu.
  void update() override;

private:
  bool running_ = false;
  float from_ = 0;
  float elapsed_ = 0;
};
