/*
 * Moves the slider by adding up frame time in elapsed_ and blending towards 1 from the value
 * StartFill found, until the time is used up or StopFill empties the bar.
 */
#include "frontend/tween_slider_val.h"

#include <algorithm>

void TweenSliderVal::StartFill() {
  if (!theSlider) return;
  if (running_) {
    theSlider->setValue(1.0f);
    theSlider->setValue(0.0f);
    running_ = false;
  }
  from_ = theSlider->value();
  elapsed_ = 0;
  running_ = true;
}

void TweenSliderVal::StopFill() {
  if (theSlider) theSlider->setValue(0.0f);
  running_ = false;
}

void TweenSliderVal::update() {
  if (!running_ || !theSlider) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  const float t = timeToFill > 0 ? std::min(1.0f, elapsed_ / timeToFill) : 1.0f;
  // From 0.2, half the time gives 0.2 + 0.8 x 0.5 = 0.6.
  float shown = from_ + (1.0f - from_) * t;
  if (progressSource) shown = std::max(shown, std::clamp(progressSource(), 0.0f, 1.0f));
  theSlider->setValue(shown);
  if (t >= 1.0f) running_ = false;
}
