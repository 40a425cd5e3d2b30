#include "driving/push_volumes.h"

#include <cmath>

void AddForceToCar::onTriggerEnter(engine::Collider& other) {
  if (!other.compareTag("Player")) return;
  if (auto* body = other.getComponentInParent<engine::Rigidbody>()) body->addForce(forceApplied);
}

void ForcePushCar::onCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag("Player") || collision.contacts.empty()) return;
  engine::Rigidbody* body = collision.rigidbody;
  if (!body) return;
  const engine::Vec3 away = collision.contacts.front().point - transform().position();
  const float length = glm::length(away);
  if (length < 1e-4f) return; // a contact at the very centre has no direction to push along
  // Away from the centre, through the contact: the opposite direction would press the vehicle
  // into the block, which holds it anyway, so the push would do nothing.
  body->addForce(magnitude * (away / length));
}
