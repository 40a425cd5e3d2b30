#include "driving/look_at_helpers.h"

#include <cmath>

namespace {

// Turning to face a point the object stands on would have no direction: it keeps its turn.
bool apart(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b) > 1e-4f; }

} // namespace

void LookAtCameraBehaviour::lateUpdate() {
  if (!cameraLookAt) return;
  engine::Vec3 p = cameraLookAt->transform().position();
  const engine::Vec3 own = transform().position();
  p.y = own.y;
  if (apart(p, own)) transform().lookAt(p);
}

void SimpleLookAt::lateUpdate() {
  if (!lookAtTarget) return;
  const engine::Vec3 p = lookAtTarget->position();
  const engine::Vec3 own = transform().position();
  if (!apart(p, own)) return;
  // Straight up or down has no up direction to keep: turn about another.
  const engine::Vec3 dir = glm::normalize(p - own);
  transform().lookAt(p, std::abs(dir.y) > 0.999f ? engine::vec3::forward : engine::vec3::up);
}
