#pragma once
// What the physics step reports to the contact hooks. Collider and Rigidbody are components
// of the physics part of the platform layer.

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0}; // from the other collider towards this one
  float separation = 0.0f;
};

struct Collision {
  Collider* collider = nullptr;   // the other collider, valid during the hook
  Rigidbody* rigidbody = nullptr; // the other rigid body, if any
  GameObject* gameObject = nullptr;
  std::vector<ContactPoint> contacts;
  Vec3 relativeVelocity{0, 0, 0};
  Vec3 impulse{0, 0, 0};
};

} // namespace engine
