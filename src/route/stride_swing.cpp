/*
 * Swings two legs in opposite directions by the ground distance the parent moved since the last
 * frame, so the pace of the legs follows the pace of the figure.
 */
#include "route/stride_swing.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

void StrideSwing::start() {
  // Without this the first frame would count the way from the origin as walked.
  if (engine::Transform* p = transform().parent()) last_ = p->position();
}

void StrideSwing::update() {
  engine::Transform* p = transform().parent();
  const float dt = engine::Time::deltaTime();
  if (!p || dt <= 0) return;
  const Vec3 now = p->position();
  const float moved = std::hypot(now.x - last_.x, now.z - last_.z);
  last_ = now;
  // Ease the swing in and out so starting and stopping do not snap the legs.
  const bool walking = moved / dt > 0.2f;
  amount_ += ((walking ? 1.0f : 0.0f) - amount_) * std::min(1.0f, dt * 6.0f);
  // One strideLength adds a full turn: 1.3 m advances the phase by 2 pi, 0.65 m by half of that.
  phase_ += moved / strideLength * 2.0f * engine::kPi;
  const float angle = std::sin(phase_) * swingDegrees * amount_;
  if (leftLeg) leftLeg->setLocalEulerAngles({angle, 0, 0});
  if (rightLeg) rightLeg->setLocalEulerAngles({-angle, 0, 0});
}
