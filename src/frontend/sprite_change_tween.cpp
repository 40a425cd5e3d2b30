/*
 * Runs a clock through a three-second cycle that sets the picture's alpha, and moves to the next
 * picture, wrapping at the end, each time the cycle completes.
 */
#include "frontend/sprite_change_tween.h"

#include <algorithm>

namespace {
constexpr float kCycle = 2 * SpriteChangeTween::kFadeSeconds + SpriteChangeTween::kHoldSeconds;
}

void SpriteChangeTween::start() {
  const int count = static_cast<int>(allSprites.size());
  // The last picture is never the first one shown.
  index_ = randomOrder && count > 1 ? engine::Random::range(0, count - 1) : 0;
  clock_ = 0;
  showCurrent();
}

void SpriteChangeTween::update() {
  if (!image || allSprites.empty()) return;
  clock_ += engine::Time::deltaTime();
  if (clock_ >= kCycle) {
    // Keeps the overshoot so the timing does not drift: 3.02 becomes 0.02.
    clock_ -= kCycle;
    index_ = (index_ + 1) % static_cast<int>(allSprites.size());
    showCurrent();
  }
  const float fadeIn = clock_ / kFadeSeconds;
  const float fadeOut = (kCycle - clock_) / kFadeSeconds;
  // The smaller ramp wins: alpha is 0.5 at 0.5 seconds, clamped to 1 at 1.5, and 0.25 at 2.75.
  image->setAlpha(std::clamp(std::min(fadeIn, fadeOut), 0.0f, 1.0f));
}

void SpriteChangeTween::showCurrent() {
  if (!image || allSprites.empty()) return;
  image->sprite = allSprites[static_cast<std::size_t>(index_)];
  image->setAlpha(0);
}
