#pragma once
// Queries and world settings: rays, the layer collision matrix and gravity.

#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/layers.h"
#include "platform/engine/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr; // valid until the objects change (read it at once)
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float distance = 0.0f;
};

enum class TriggerHits { Ignore, Collide };

class Physics {
public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  // The first hit along the ray within maxDistance on the layers of mask. A zero direction hits nothing.
  static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                           unsigned layerMask = LayerMask::everything(),
                                           TriggerHits triggers = TriggerHits::Ignore);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kUnlimited,
                                            unsigned layerMask = LayerMask::everything(),
                                            TriggerHits triggers = TriggerHits::Ignore);

  // The layer collision matrix (every pair collides unless told otherwise). It also decides
  // which pairs report trigger overlaps.
  static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool getIgnoreLayerCollision(int layerA, int layerB);

  static Vec3 gravity();
  static void setGravity(const Vec3& g);
};

} // namespace engine
