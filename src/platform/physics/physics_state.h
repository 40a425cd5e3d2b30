#pragma once
// What the physics world keeps for each rigid body and collider (internal to the platform layer).

#include <btBulletDynamicsCommon.h>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/math.h"

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::physics_detail {

struct BodyState;
struct ColliderState;

// Stored as the user pointer of every Bullet object the world owns.
struct Tag {
  BodyState* body = nullptr;         // set on a rigid body's compound
  ColliderState* collider = nullptr; // set on a collider that stands alone (static or trigger)
};

struct BodyState {
  Rigidbody* owner = nullptr;
  Tag tag;
  std::unique_ptr<btCompoundShape> compound;
  // What Bullet simulates: the compound, or for a single collider one convex shape in body
  // space (Bullet sweeps only convex shapes against tunnelling).
  std::shared_ptr<btCollisionShape> shape;
  btVector3 preStepVelocity{0, 0, 0}; // velocities before the solver, for the contact reports
  btVector3 preStepAngular{0, 0, 0};
  std::vector<std::shared_ptr<btCollisionShape>> childShapes; // kept alive while the compound uses them
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> members; // solid colliders, index = compound child index
  bool registered = false;
  bool inWorld = false;
  bool shapeDirty = true;
  bool massDirty = true;
  unsigned long long writtenVersion = ~0ull;
  bool hasTarget = false;
  Vec3 targetPosition{0, 0, 0};
  Quat targetRotation{1, 0, 0, 0};
  // Called before the Bullet body leaves the world for good (vehicles, joints).
  std::vector<std::pair<int, std::function<void()>>> removalHooks;
  int nextHookId = 1;
};

struct ColliderState {
  Collider* owner = nullptr;
  Tag tag;
  std::shared_ptr<btCollisionShape> shape;
  std::shared_ptr<btStridingMeshInterface> meshData;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btRigidBody> object; // when standing alone
  Rigidbody* body = nullptr;           // the rigid body it moves with, if any
  bool follower = false;               // stands alone but follows its rigid body (triggers)
  bool registered = false;
  bool inWorld = false;
  bool shapeDirty = true;
  unsigned long long writtenVersion = ~0ull;
};

} // namespace engine::physics_detail
