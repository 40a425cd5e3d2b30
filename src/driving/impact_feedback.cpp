#include "driving/impact_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/vehicle_physics.h"

namespace {
constexpr float kShakeFrequency = 9.0f; // shakes per second: a jolt, not a sway
}

bool ImpactFeedback::isObstacle(const engine::Collision& c) {
  if (!c.collider || c.collider->isTrigger() || c.rigidbody) return false;
  const engine::GameObject* other = c.gameObject ? c.gameObject : &c.collider->gameObject();
  if (other->compareTag("Ground") || other->compareTag("Player")) return false;
  return other->layer() != engine::LayerMask::nameToLayer("Water");
}

float ImpactFeedback::impactSpeed(const engine::Collision& c, float mass) {
  // The velocities are read after the step has pushed the bodies apart, so the push itself
  // (the change of the vehicle's velocity) tells best how hard the hit was.
  float speed = mass > 0 ? glm::length(c.impulse) / mass : 0.0f;
  for (const engine::ContactPoint& p : c.contacts)
    speed = std::max(speed, std::abs(glm::dot(c.relativeVelocity, p.normal)));
  return speed;
}

void ImpactFeedback::onEnable() {
  engine::Ref<ImpactFeedback> self(this);
  listener_ =
      engine::VehiclePhysics::addPlayerCollisionListener([self](engine::VehiclePhysics& v, const engine::Collision& c) {
        const engine::Rigidbody* body = v.rigidbody();
        if (self && isObstacle(c)) self->impact(impactSpeed(c, body ? body->mass() : 0.0f));
      });
}

void ImpactFeedback::onDisable() {
  if (listener_ >= 0) engine::VehiclePhysics::removePlayerCollisionListener(listener_);
  listener_ = -1;
  shake_ = shakeFrom_ = 0.0f;
  if (shaker) shaker->StopNoise();
}

void ImpactFeedback::impact(float speed) {
  if (speed < minimumSpeed) return;
  lastSpeed_ = speed;
  // A harder hit than the one still shaking takes over; a lighter one does not cut it short.
  shakeFrom_ = std::max(shake_, std::min(largestShake, speed * shakePerSpeed));
  shake_ = shakeFrom_;
  shakeView();
  if (speaker && clip) {
    speaker->clip = clip;
    speaker->volume = std::clamp(speed / fullVolumeSpeed, 0.2f, 1.0f);
    speaker->play();
  }
  if (onImpact) onImpact(speed);
}

void ImpactFeedback::update() {
  if (shake_ <= 0.0f) return;
  shake_ = std::max(0.0f, shake_ - shakeFrom_ * engine::Time::deltaTime() / std::max(0.01f, shakeSeconds));
  shakeView();
}

void ImpactFeedback::shakeView() {
  if (!shaker) return;
  if (shake_ <= 0.0f) {
    shaker->StopNoise();
    return;
  }
  shaker->settings = {shake_, kShakeFrequency};
  shaker->StartNoise();
}
