/*
 * Static front for the physics world: each call fetches the world, creating it if there is none
 * yet, and passes the request on. Only the single-hit ray and the layer getter add logic of their
 * own.
 */
#include "platform/physics/physics_query.h"

#include "platform/physics/physics_world.h"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           unsigned layerMask, TriggerHits triggers) {
  // The last argument asks for the first hit alone, so the list has at most one entry.
  auto hits = PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask, triggers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            unsigned layerMask, TriggerHits triggers) {
  return PhysicsWorld::get().raycast(origin, direction, maxDistance, layerMask, triggers, false);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsWorld::get().setLayersCollide(layerA, layerB, !ignore);
}
bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
  // Layers index a matrix of 32-bit rows; a pair outside 0 to 31 is reported as not ignored.
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return !PhysicsWorld::get().layersCollide(layerA, layerB);
}

Vec3 Physics::gravity() { return PhysicsWorld::get().gravity(); }
void Physics::setGravity(const Vec3& g) { PhysicsWorld::get().setGravity(g); }

} // namespace engine
