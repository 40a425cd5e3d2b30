#pragma once
// Bullet's raycast vehicle with a wheel-ray caster that skips triggers, the vehicle's own body
// and layers the collision matrix keeps apart (internal to the vehicle package).

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <memory>

#include "platform/physics/physics_world.h"

namespace engine::vehicle_detail {

class WheelRaycaster : public btVehicleRaycaster {
public:
  WheelRaycaster(PhysicsWorld& world, const btRigidBody* self, int layer) : world_(world), self_(self), layer_(layer) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
  PhysicsWorld& world_;
  const btRigidBody* self_;
  int layer_;
};

struct RaycastVehicle {
  PhysicsWorld* world = nullptr;
  btRigidBody* body = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  int removalHook = 0;
};

} // namespace engine::vehicle_detail
