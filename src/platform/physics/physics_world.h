#pragma once
// The Bullet world behind the physics components: an engine-owned module that keeps the
// bodies in step with the scene objects, runs one simulation step per fixed step and delivers
// the contacts (internal to the platform layer; game code uses physics.h).

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

#include "platform/engine/engine_core.h"
#include "platform/physics.h"
#include "platform/physics/physics_state.h"

namespace engine {

class ContactTracker;

class PhysicsWorld : public EngineModule {
public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the running engine (created on first use); null when no engine runs.
  static PhysicsWorld& get();
  static PhysicsWorld* find();

  void fixedStep(float dt) override;
  // Builds the new scene's shapes and bodies while it loads, not in its first frame.
  void sceneLoaded(int buildIndex) override;

  // Component registration.
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb, bool destroying);
  void bodyChanged(Rigidbody& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);

  // Brings the Bullet objects up to date with the components now (also done every step).
  void syncStructure();
  // The Bullet body of a rigid body, built if needed; null while the body is not in the world.
  btRigidBody* bulletBody(Rigidbody& rb);
  btDiscreteDynamicsWorld& dynamicsWorld() { return *world_; }
  // Which collider of a Bullet object a hit or contact refers to (child index for compounds).
  Collider* colliderOf(const btCollisionObject* obj, int childIndex) const;
  static bool isTriggerObject(const btCollisionObject* obj);

  std::vector<RaycastHit> raycast(const Vec3& origin, const Vec3& dir, float maxDistance, unsigned mask,
                                  TriggerHits triggers, bool firstOnly);

  bool layersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
  void setLayersCollide(int a, int b, bool collide);
  Vec3 gravity() const;
  void setGravity(const Vec3& g);

  // A rigid body's place in the world changed (kinematic flag, mass): re-add it so pairs refresh.
  void refreshBody(physics_detail::BodyState& s);

private:
  void rebuildBody(physics_detail::BodyState& s);
  void rebuildStandalone(physics_detail::ColliderState& s);
  void insertBody(physics_detail::BodyState& s);
  void extractBody(physics_detail::BodyState& s);
  void insertStandalone(physics_detail::ColliderState& s);
  void extractStandalone(physics_detail::ColliderState& s);
  void pushPosesIn(float dt);
  void pullPosesOut();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<Rigidbody*> bodies_; // in registration order, so runs repeat exactly
  std::vector<Collider*> colliders_;
  bool structureDirty_ = true;
  unsigned matrix_[32];
};

} // namespace engine
