/*
 * Compares the touching collider pairs of this step with those of the step before and turns the
 * difference into hooks. First gather reads Bullet's contact manifolds into the current map, then
 * deliver classifies each pair as entered, staying or gone, calls the hooks and makes the current
 * map the previous one. A pair is keyed by its two instance ids, lower first, so it is recognised
 * whichever way round Bullet reports it. Normals, velocities and impulse are stored from the first
 * collider's side and flipped for the second.
 */
#include "platform/physics/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics_detail::fromBt;

namespace {
// Resting contacts hover around zero separation; triggers count only a real overlap.
constexpr float kSolidTouch = 0.01f;
constexpr float kTriggerTouch = 0.0f;

// Velocity of a point of the object as it was before this step's solver (the approach speed).
Vec3 velocityAt(const btCollisionObject* obj, const btVector3& point) {
  const auto* tag = static_cast<const physics_detail::Tag*>(obj->getUserPointer());
  const physics_detail::BodyState* s = nullptr;
  if (tag && tag->body) s = tag->body;
  if (tag && tag->collider && tag->collider->body) s = tag->collider->body->state();
  if (!s || !s->body) return vec3::zero;
  // Velocity at a point is the linear part plus spin crossed with the arm from the centre of mass.
  const btVector3 r = point - s->body->getCenterOfMassPosition();
  return fromBt(s->preStepVelocity + s->preStepAngular.cross(r));
}
} // namespace

void ContactTracker::gather(const PhysicsWorld& world, btDispatcher& dispatcher) {
  current_.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const bool triggerPair = PhysicsWorld::isTriggerObject(o0) || PhysicsWorld::isTriggerObject(o1);
    const float touch = triggerPair ? kTriggerTouch : kSolidTouch;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      // Bullet also keeps points that are still apart: a gap of 0.005 counts as touching for
      // solids but not for a trigger.
      if (pt.getDistance() > touch) continue;
      Collider* c0 = world.colliderOf(o0, pt.m_index0);
      Collider* c1 = world.colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Ids 7 and 3 give the key {3, 7} in either order; without this a pair could seem to exit
      // and enter again when Bullet swaps its objects.
      const bool swap = c0->instanceId() > c1->instanceId();
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      Pair& p = current_[{a->instanceId(), b->instanceId()}];
      if (!p.a) {
        p.a = a;
        p.b = b;
        p.trigger = a->isTrigger() || b->isTrigger();
      }
      // Bullet's normal points from object 1 towards object 0.
      const Vec3 normal = fromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      const btVector3 where = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      p.points.push_back({fromBt(where), normal, pt.getDistance()});
      // Each point overwrites the velocities, so those at the last point remain, while the impulse
      // adds up over the points.
      p.velocityA = velocityAt(swap ? o1 : o0, where);
      p.velocityB = velocityAt(swap ? o0 : o1, where);
      p.impulse += normal * pt.getAppliedImpulse();
    }
  }
}

void ContactTracker::deliver() {
  // Hooks may change the scene: work from copies and check every reference before use.
  std::vector<std::pair<Pair*, Phase>> events;
  // The stored pointers stay good during the hooks because map nodes do not move and previous_ is
  // replaced after the last send.
  for (auto& [key, p] : current_) events.push_back({&p, previous_.count(key) ? Phase::Stay : Phase::Enter});
  for (auto& [key, p] : previous_)
    if (!current_.count(key)) events.push_back({&p, Phase::Exit});
  for (auto& [p, phase] : events) send(*p, phase);
  previous_ = std::move(current_);
  current_.clear();
}

void ContactTracker::send(Pair& p, Phase phase) {
  Collider* a = p.a.get();
  Collider* b = p.b.get();
  if (!a || !b) return; // a collider destroyed since: nobody left to name as the other
  sendSide(*a, *b, p, true, phase, p.a, p.b);
  // Hooks on the first side may have destroyed either collider, so both references are tested
  // again.
  if (p.a && p.b) sendSide(*b, *a, p, false, phase, p.b, p.a);
}

void ContactTracker::sendSide(Collider& self, Collider& other, const Pair& p, bool selfIsA, Phase phase,
                              const Ref<Collider>& selfRef, const Ref<Collider>& otherRef) {
  Ref<GameObject> targets[2] = {Ref<GameObject>(&self.gameObject()), nullptr};
  // The body's object is added only when it differs from the collider's own, so one object does
  // not get the same event twice.
  if (Rigidbody* rb = self.state()->body; rb && &rb->gameObject() != &self.gameObject())
    targets[1] = Ref<GameObject>(&rb->gameObject());

  Collision c;
  if (!p.trigger) {
    c.collider = &other;
    c.rigidbody = other.state()->body;
    c.gameObject = &other.gameObject();
    c.contacts = p.points;
    // Stored normals point towards a; seen from b they must point the other way, as must the
    // impulse.
    if (!selfIsA)
      for (ContactPoint& cp : c.contacts) cp.normal = -cp.normal;
    c.relativeVelocity = selfIsA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    c.impulse = selfIsA ? p.impulse : -p.impulse;
  }
  for (const Ref<GameObject>& t : targets) {
    GameObject* go = t.get();
    // Tested for each target, since the hook on the first may have destroyed or deactivated the
    // second.
    if (!go || !selfRef || !otherRef || go->destroyPending() || !go->activeInHierarchy()) continue;
    if (p.trigger) {
      switch (phase) {
      case Phase::Enter: go->sendTriggerEnter(other); break;
      case Phase::Stay: go->sendTriggerStay(other); break;
      case Phase::Exit: go->sendTriggerExit(other); break;
      }
    } else {
      switch (phase) {
      case Phase::Enter: go->sendCollisionEnter(c); break;
      case Phase::Stay: go->sendCollisionStay(c); break;
      case Phase::Exit: go->sendCollisionExit(c); break;
      }
    }
  }
}

} // namespace engine
