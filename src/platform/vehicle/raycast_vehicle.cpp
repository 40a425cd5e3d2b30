/*
 * Casts the ray that finds the ground under a wheel for Bullet's vehicle, deciding what counts as
 * ground by trigger state, layer matrix and body type.
 */
#include "platform/vehicle/raycast_vehicle.h"

#include "platform/engine/game_object.h"

namespace engine::vehicle_detail {

namespace {
int layerOf(const btCollisionObject* obj) {
  const auto* tag = static_cast<const physics_detail::Tag*>(obj->getUserPointer());
  if (!tag) return 0;
  if (tag->body) return tag->body->owner->gameObject().layer();
  if (tag->collider) return tag->collider->owner->gameObject().layer();
  return 0;
}

struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
  WheelRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  const btCollisionObject* self = nullptr;
  const PhysicsWorld* world = nullptr;
  int layer = 0;
  // Replaces Bullet's own group and mask test. Without the self check, a ray that starts inside
  // the chassis could hit the vehicle's own box.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == self || PhysicsWorld::isTriggerObject(obj)) return false;
    return world->layersCollide(layer, layerOf(obj));
  }
};
} // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRayCallback cb(from, to);
  cb.self = self_;
  cb.world = &world_;
  cb.layer = layer_;
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // exact on large boxes
  world_.dynamicsWorld().rayTest(from, to, cb);
  if (!cb.hasHit()) return nullptr;
  const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
  // Only the closest hit is judged: when it is not a rigid body with contact response, the wheel
  // counts as airborne, even if ground lies further along the ray.
  if (!body || !body->hasContactResponse()) return nullptr;
  result.m_hitPointInWorld = cb.m_hitPointWorld;
  result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  return const_cast<btRigidBody*>(body);
}

} // namespace engine::vehicle_detail
