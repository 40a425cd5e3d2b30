/*
 * Keeps a Bullet world in step with the engine's rigid bodies and colliders. Component changes
 * only set dirty flags; syncStructure later assigns colliders to bodies and rebuilds what changed,
 * before a step, a ray or a request for a Bullet body. A fixed step then pushes transforms in,
 * simulates, writes poses back and delivers contacts, in that order. Transform versions tell
 * game-code moves from the world's own writes. Solid colliders under a body become its compound's
 * children, while static colliders and triggers get a Bullet object each, and the tag on each
 * object leads back to its component.
 */
#include "platform/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/contact_tracker.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::fromBt;
using physics_detail::Tag;
using physics_detail::toBt;

namespace {

// Bullet needs a finite end point, so unlimited rays are cut to this length.
constexpr float kMaxRayLength = 100000.0f;

struct PairInfo {
  Rigidbody* rb = nullptr;
  bool trigger = false;
  bool dynamic = false;
  int layer = 0;
};

// A trigger reports the body it follows in rb but is not dynamic itself; a kinematic body has an
// rb and also counts as not dynamic.
PairInfo infoOf(const btCollisionObject* obj) {
  PairInfo i;
  const auto* tag = static_cast<const Tag*>(obj->getUserPointer());
  if (!tag) return i;
  if (tag->body) {
    i.rb = tag->body->owner;
    i.dynamic = !i.rb->isKinematic();
    i.layer = i.rb->gameObject().layer();
  } else if (tag->collider) {
    i.rb = tag->collider->body;
    i.trigger = tag->collider->owner->isTrigger();
    i.layer = tag->collider->owner->gameObject().layer();
  }
  return i;
}

// Which pairs the broadphase hands on: the layer matrix, no pairs inside one body, solid
// pairs only when one side is simulated, triggers only when one side has a rigid body.
struct PairFilter : btOverlapFilterCallback {
  const PhysicsWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Objects without a tag cannot be looked up, so their pairs are let through.
    if (!o0->getUserPointer() || !o1->getUserPointer()) return true;
    const PairInfo a = infoOf(o0), b = infoOf(o1);
    // Keeps a trigger from reporting the solid colliders of the body it belongs to.
    if (a.rb && a.rb == b.rb) return false;
    if (!world->layersCollide(a.layer, b.layer)) return false;
    // A kinematic body is enough to set off a trigger, though two kinematic bodies do not collide
    // with each other.
    if (a.trigger || b.trigger) return a.rb || b.rb;
    return a.dynamic || b.dynamic;
  }
};

// The collider's shape at the scale of its object.
std::shared_ptr<btCollisionShape> buildShape(Collider& c, ColliderState& s) {
  // Mirrored objects have negative scale; shapes need positive sizes.
  const Vec3 scale = glm::abs(c.transform().lossyScale());
  if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
    // Half extents, at least 0.005 so that a flat box keeps some thickness. A size of (2, 1, 4) at
    // scale 1 gives (1, 0.5, 2), and the margin is the smaller of 0.04 and 0.5 * 0.2, so 0.04.
    const Vec3 h = glm::max(box->size() * scale * 0.5f, Vec3(0.005f));
    auto shape = std::make_shared<btBoxShape>(toBt(h));
    shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.2f));
    return shape;
  }
  // A sphere cannot be stretched, so the largest axis scale applies to the whole radius.
  if (auto* sphere = dynamic_cast<SphereCollider*>(&c))
    return std::make_shared<btSphereShape>(std::max(0.005f, sphere->radius() * std::max({scale.x, scale.y, scale.z})));
  if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    const float r = std::max(0.005f, cap->radius() * std::max(scale.x, scale.z));
    // Bullet's capsule height leaves out the caps: height 2 and radius 0.5 give a middle part of
    // 1. A height below two radii gives 0, which is a sphere.
    const float h = std::max(0.0f, cap->height() * scale.y - 2.0f * r);
    return std::make_shared<btCapsuleShape>(r, h);
  }
  if (auto* mc = dynamic_cast<MeshCollider*>(&c)) {
    const auto& mesh = mc->mesh();
    if (!mesh || mesh->indices.size() < 3) return nullptr;
    s.meshVertices.clear();
    s.meshIndices.clear();
    // Bullet reads these arrays in place, so they live in the collider's state and must not change
    // while the shape is in use.
    for (const Vec3& v : mesh->vertices) s.meshVertices.push_back(toBt(v * scale));
    // Leftover indices are dropped: 7 indices make 2 triangles.
    const size_t tri = mesh->indices.size() / 3;
    for (size_t i = 0; i < tri * 3; ++i) {
      const unsigned idx = mesh->indices[i];
      // This also rejects a mesh without vertices, so taking the address of vertex 0 below is
      // valid.
      if (idx >= mesh->vertices.size()) {
        Log::error("MeshCollider on " + c.gameObject().name() + ": index out of range, mesh ignored");
        return nullptr;
      }
      s.meshIndices.push_back(static_cast<int>(idx));
    }
    auto data = std::make_shared<btTriangleIndexVertexArray>(
        static_cast<int>(tri), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(s.meshVertices.size()), s.meshVertices[0].m_floats, sizeof(btVector3));
    // The shape keeps just a raw pointer to this data; the state has to own it.
    s.meshData = data;
    return std::make_shared<btBvhTriangleMeshShape>(data.get(), true);
  }
  return nullptr;
}

// World frame of a collider's shape: its object's pose moved by the collider's centre.
btTransform shapeFrame(const Collider& c) {
  const Transform& t = c.transform();
  // Mesh vertices are already in the object's local space, so the collider's centre is not
  // applied.
  if (dynamic_cast<const MeshCollider*>(&c)) return toBt(t.position(), t.rotation());
  return toBt(t.transformPoint(c.center()), t.rotation());
}

// Bullet puts a body's origin at its centre of mass, so this frame differs from the object's pose
// by that offset.
btTransform bodyFrame(const Rigidbody& rb) {
  const Transform& t = rb.transform();
  return toBt(t.transformPoint(rb.centerOfMass()), t.rotation());
}

// One child of a compound as a convex shape with its offset baked in (boxes become hulls,
// spheres and capsules multi-spheres); null when the child cannot be expressed so.
std::shared_ptr<btCollisionShape> convexInBodySpace(const btCompoundShape& compound) {
  if (compound.getNumChildShapes() != 1) return nullptr;
  const btTransform& t = compound.getChildTransform(0);
  const btCollisionShape* child = compound.getChildShape(0);
  if (const auto* box = dynamic_cast<const btBoxShape*>(child)) {
    const btVector3 h = box->getHalfExtentsWithMargin();
    // The corners move inwards by the margin that Bullet adds back around the hull. Half extents
    // (1, 0.5, 2) give a margin of 0.02 and corners at (0.98, 0.48, 1.98).
    const float margin = std::min(0.02f, static_cast<float>(h.minAxis() ? h[h.minAxis()] : h.x()) * 0.2f);
    const btVector3 inner = h - btVector3(margin, margin, margin);
    auto hull = std::make_shared<btConvexHullShape>();
    // The bits of i pick the signs: i = 5 is plus x, minus y, plus z. The bounds are worked out
    // once, after the last point.
    for (int i = 0; i < 8; ++i)
      hull->addPoint(
          t * btVector3(i & 1 ? inner.x() : -inner.x(), i & 2 ? inner.y() : -inner.y(), i & 4 ? inner.z() : -inner.z()),
          false);
    hull->recalcLocalAabb();
    hull->setMargin(margin);
    return hull;
  }
  if (const auto* sphere = dynamic_cast<const btSphereShape*>(child)) {
    btVector3 c = t.getOrigin();
    btScalar r = sphere->getRadius();
    return std::make_shared<btMultiSphereShape>(&c, &r, 1);
  }
  if (const auto* cap = dynamic_cast<const btCapsuleShape*>(child)) {
    // Offset from the capsule's middle to the centre of each cap, turned into body space.
    const btVector3 axis = t.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
    btVector3 c[2] = {t.getOrigin() + axis, t.getOrigin() - axis};
    btScalar r[2] = {cap->getRadius(), cap->getRadius()};
    return std::make_shared<btMultiSphereShape>(c, r, 2);
  }
  return nullptr;
}

template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

} // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()), contacts_(std::make_unique<ContactTracker>()) {
  world_ =
      std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->setGravity(btVector3(0, -9.81f, 0));
  auto filter = std::make_unique<PairFilter>();
  filter->world = this;
  filter_ = std::move(filter);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // One row per layer and one bit per other layer; all bits set means that every pair collides.
  std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the module; drop whatever is left without touching it.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
    world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

// Creates the world on first use; find() returns null instead, for callers that must not create
// one.
PhysicsWorld& PhysicsWorld::get() { return Engine::current().ensureModule<PhysicsWorld>(); }
PhysicsWorld* PhysicsWorld::find() { return Engine::exists() ? Engine::current().findModule<PhysicsWorld>() : nullptr; }

// ---------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::addBody(Rigidbody& rb) {
  BodyState& s = *rb.state();
  if (s.registered) return;
  s.registered = true;
  s.shapeDirty = true;
  bodies_.push_back(&rb);
  structureDirty_ = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb, bool destroying) {
  BodyState& s = *rb.state();
  if (!s.registered) return;
  // The hooks run while the Bullet body is still in the world, so their owners can detach from it
  // first.
  auto hooks = s.removalHooks; // a hook may remove itself
  for (auto& [id, fn] : hooks) fn();
  extractBody(s);
  s.registered = false;
  eraseValue(bodies_, &rb);
  // Colliders may outlive the body, so their pointers to it are cleared now and not at the next
  // sync.
  for (Collider* c : colliders_)
    if (c->state()->body == &rb) c->state()->body = nullptr;
  s.members.clear();
  // When the component is only leaving, the Bullet body is kept and rebuildBody reuses it on
  // return.
  if (destroying) {
    s.body.reset();
    s.compound.reset();
    s.childShapes.clear();
  }
  structureDirty_ = true;
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
  rb.state()->massDirty = true;
  structureDirty_ = true;
}

void PhysicsWorld::addCollider(Collider& c) {
  ColliderState& s = *c.state();
  if (s.registered) return;
  s.registered = true;
  s.shapeDirty = true;
  colliders_.push_back(&c);
  structureDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
  ColliderState& s = *c.state();
  if (!s.registered) return;
  extractStandalone(s);
  // Comparing member pointers could miss a new collider at the address of a destroyed one; the
  // flag forces the rebuild.
  if (s.body) s.body->state()->shapeDirty = true;
  s.body = nullptr;
  s.registered = false;
  eraseValue(colliders_, &c);
  structureDirty_ = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
  c.state()->shapeDirty = true;
  structureDirty_ = true;
}

// ---------------------------------------------------------------------------------------
// Keeping Bullet's objects in step with the components

void PhysicsWorld::syncStructure() {
  if (!structureDirty_) return;
  // Many changes between two steps cost one pass. Callers may invoke this freely, as it returns at
  // once when nothing changed.
  structureDirty_ = false;
  // Parallel to bodies_: entry i collects the solid colliders of body i.
  std::vector<std::vector<Collider*>> members(bodies_.size());
  for (Collider* c : colliders_) {
    ColliderState& cs = *c->state();
    Rigidbody* rb = c->getComponentInParent<Rigidbody>();
    // A body that is not registered counts as none, which makes its colliders static for now.
    if (rb && !rb->state()->registered) rb = nullptr;
    const bool mesh = dynamic_cast<MeshCollider*>(c) != nullptr;
    if (rb && mesh) {
      Log::error("MeshCollider on " + c->gameObject().name() + " is static only; it does not move with its body");
      rb = nullptr;
    }
    cs.body = rb;
    if (rb && !c->isTrigger()) {
      const auto at = std::find(bodies_.begin(), bodies_.end(), rb) - bodies_.begin();
      members[static_cast<size_t>(at)].push_back(c);
      // A collider that stood alone until now would otherwise be simulated twice, by itself and
      // within the body.
      if (cs.inWorld) extractStandalone(cs);
      if (cs.shapeDirty) rb->state()->shapeDirty = true;
      continue;
    }
    // Static colliders, meshes and triggers end up here. Gaining or losing a body switches the
    // object between static and kinematic, which needs a rebuild.
    if (!cs.inWorld || cs.shapeDirty || cs.follower != (rb != nullptr)) rebuildStandalone(cs);
  }
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyState& s = *bodies_[i]->state();
    // Order counts too, because contact reports use the compound child index to look up the
    // member.
    if (members[i] != s.members) {
      s.members = std::move(members[i]);
      s.shapeDirty = true;
    }
    if (s.shapeDirty || !s.body) {
      rebuildBody(s);
    } else if (s.massDirty) {
      refreshBody(s);
    }
  }
}

void PhysicsWorld::rebuildBody(BodyState& s) {
  Rigidbody& rb = *s.owner;
  // The body leaves the world before its shape changes; refreshBody at the end puts it back.
  extractBody(s);
  const btTransform frame = bodyFrame(rb);
  // Children are placed relative to the centre of mass: with the centre at height 1, a collider at
  // height 3 gets a child offset of 2 on an unrotated body.
  const btTransform toBody = frame.inverse();
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.members.size()));
  std::vector<std::shared_ptr<btCollisionShape>> shapes;
  for (Collider* c : s.members) {
    ColliderState& cs = *c->state();
    cs.shape = buildShape(*c, cs);
    cs.shapeDirty = false;
    if (!cs.shape) cs.shape = std::make_shared<btSphereShape>(0.005f); // keeps child indices aligned
    compound->addChildShape(toBody * shapeFrame(*c), cs.shape.get());
    shapes.push_back(cs.shape);
  }
  std::shared_ptr<btCollisionShape> single;
  if (s.members.size() == 1) single = convexInBodySpace(*compound);
  btCollisionShape* simulated = single ? single.get() : compound.get();
  if (!s.body) {
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, simulated);
    s.body = std::make_unique<btRigidBody>(info);
  } else {
    // Reusing the Bullet body keeps its velocity and the pointers others hold to it. The old
    // shapes are released further down, once the body no longer refers to them.
    s.body->setCollisionShape(simulated);
  }
  s.shape = single;
  s.compound = std::move(compound);
  // Shared ownership keeps child shapes alive if a collider is destroyed before the next rebuild.
  s.childShapes = std::move(shapes);
  s.tag.body = &s;
  s.body->setUserPointer(&s.tag);
  s.body->setWorldTransform(frame);
  s.body->setInterpolationWorldTransform(frame);
  s.shapeDirty = false;
  refreshBody(s);
}

void PhysicsWorld::refreshBody(BodyState& s) {
  Rigidbody& rb = *s.owner;
  if (!s.body) return;
  // Bullet sorts bodies by their flags on insertion, so changes are made outside the world.
  // Leaving also drops cached pairs, and PairFilter is asked afresh.
  extractBody(s);
  btRigidBody& b = *s.body;
  const bool kinematic = rb.isKinematic();
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (!s.members.empty()) {
      b.getCollisionShape()->calculateLocalInertia(rb.mass(), inertia);
    } else {
      // Without colliders there is no shape to derive inertia from; a mass of 2 gets 0.2 on each
      // axis, so the body can still turn.
      inertia.setValue(0.1f, 0.1f, 0.1f);
      inertia *= rb.mass();
    }
  }
  b.setMassProps(kinematic ? 0.0f : rb.mass(), inertia);
  b.updateInertiaTensor();
  // Setting a mass of 0 above marks the body static in Bullet; both flags are cleared here so that
  // a kinematic body is kinematic alone.
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags);
  if (kinematic) {
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Forced, because the ordinary setter does not leave DISABLE_DEACTIVATION, which a formerly
    // kinematic body still has.
    b.forceActivationState(ACTIVE_TAG);
  }
  b.setDamping(std::min(rb.drag(), 1.0f), std::min(rb.angularDrag(), 1.0f));
  const unsigned c = rb.constraints();
  b.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  b.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
  if (!s.members.empty()) {
    // Bullet holds one friction and one restitution per body, so the first member's values stand
    // for the whole compound.
    b.setFriction(s.members.front()->friction());
    b.setRestitution(s.members.front()->bounciness());
  }
  // Swept collision against tunnelling: a sphere inside the body's smallest extent.
  btVector3 lo, hi;
  // Measured at the identity pose, so the result does not depend on how the body is turned.
  b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 ext = !s.members.empty() ? (hi - lo) : btVector3(0, 0, 0);
  const float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
  if (rb.continuousCollision() && !kinematic) {
    // With a smallest extent of 0.5, sweeping starts once a step moves the body more than 0.25,
    // using a sphere of radius 0.2.
    b.setCcdMotionThreshold(smallest * 0.5f);
    b.setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    // A threshold of 0 turns sweeping off in Bullet.
    b.setCcdMotionThreshold(0);
  }
  s.massDirty = false;
  insertBody(s);
}

void PhysicsWorld::rebuildStandalone(ColliderState& s) {
  Collider& c = *s.owner;
  // Must come first: buildShape refills the mesh arrays that the old shape still reads.
  extractStandalone(s);
  s.shape = buildShape(c, s);
  s.shapeDirty = false;
  s.follower = s.body != nullptr;
  // No shape, for instance a mesh collider without a mesh: the collider stays registered but out
  // of the world.
  if (!s.shape) return;
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.shape.get());
  info.m_friction = c.friction();
  info.m_restitution = c.bounciness();
  s.object = std::make_unique<btRigidBody>(info);
  int flags = s.follower ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Overlaps are still found but not pushed apart; isTriggerObject recognises triggers by this
  // same flag.
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s.object->setCollisionFlags(flags);
  if (s.follower) s.object->forceActivationState(DISABLE_DEACTIVATION);
  s.tag.collider = &s;
  s.object->setUserPointer(&s.tag);
  const btTransform frame = shapeFrame(c);
  s.object->setWorldTransform(frame);
  s.object->setInterpolationWorldTransform(frame);
  // Marks this pose as already handed over, so pushPosesIn leaves the object alone until its
  // transform changes.
  s.writtenVersion = c.transform().version();
  insertStandalone(s);
}

void PhysicsWorld::insertBody(BodyState& s) {
  if (s.inWorld || !s.body) return;
  // Group and mask play no part in pairing here, as PairFilter decides from the engine's layers.
  world_->addRigidBody(s.body.get(), 1, -1);
  // Gravity is set after insertion because adding a body can give it the world's gravity.
  if (!s.owner->useGravity()) {
    s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    s.body->setGravity(btVector3(0, 0, 0));
  } else {
    s.body->setFlags(s.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    s.body->setGravity(world_->getGravity());
  }
  s.writtenVersion = s.owner->transform().version();
  s.inWorld = true;
}

void PhysicsWorld::extractBody(BodyState& s) {
  if (!s.inWorld) return;
  world_->removeRigidBody(s.body.get());
  s.inWorld = false;
}

void PhysicsWorld::insertStandalone(ColliderState& s) {
  if (s.inWorld || !s.object) return;
  world_->addRigidBody(s.object.get(), 1, -1);
  s.inWorld = true;
}

void PhysicsWorld::extractStandalone(ColliderState& s) {
  if (!s.inWorld) return;
  world_->removeRigidBody(s.object.get());
  s.inWorld = false;
}

btRigidBody* PhysicsWorld::bulletBody(Rigidbody& rb) {
  // Pending changes are applied first, so a body added a moment ago is already available to the
  // caller.
  syncStructure();
  BodyState& s = *rb.state();
  return s.inWorld ? s.body.get() : nullptr;
}

// ---------------------------------------------------------------------------------------
// The step

void PhysicsWorld::pushPosesIn(float dt) {
  (void)dt;
  for (Rigidbody* rb : bodies_) {
    BodyState& s = *rb->state();
    Transform& t = rb->transform();
    rb->prevPos_ = t.position();
    rb->prevRot_ = t.rotation();
    ++rb->steps_;
    if (!s.inWorld) continue;
    btRigidBody& b = *s.body;
    // Kept for the contact reports: after the solver the velocities already include the bounce.
    s.preStepVelocity = b.getLinearVelocity();
    s.preStepAngular = b.getAngularVelocity();
    // An explicit target takes precedence over a changed transform and is used up by one step.
    if (s.hasTarget) {
      s.hasTarget = false;
      // The body reaches the target in this step; the transform follows after it.
      const Vec3 com = s.targetRotation * (rb->centerOfMass() * t.lossyScale());
      b.setWorldTransform(toBt(s.targetPosition + com, s.targetRotation));
      if (!rb->isKinematic()) b.setInterpolationWorldTransform(b.getWorldTransform());
      b.activate(true);
      // This marker tells pullPosesOut that a kinematic body was moved and its transform has to be
      // written.
      s.writtenVersion = ~0ull - 1; // pulled out after the step
    } else if (t.version() != s.writtenVersion) {
      // Moved by game code: a teleport for simulated bodies, a sweep for kinematic ones.
      b.setWorldTransform(bodyFrame(*rb));
      // For a kinematic body the interpolation pose stays at the old place; Bullet derives its
      // velocity from the difference and can push what it meets.
      if (!rb->isKinematic()) {
        b.setInterpolationWorldTransform(b.getWorldTransform());
        b.activate(true);
      }
      s.writtenVersion = t.version();
      if (rb->isKinematic()) s.writtenVersion = ~0ull - 1;
    }
  }
  for (Collider* c : colliders_) {
    ColliderState& s = *c->state();
    if (!s.inWorld) continue;
    const unsigned long long v = c->transform().version();
    if (v == s.writtenVersion) continue;
    s.object->setWorldTransform(shapeFrame(*c));
    // A static object is moved by hand here, so its broadphase box is brought along too.
    if (!s.follower) world_->updateSingleAabb(s.object.get());
    s.writtenVersion = v;
  }
}

void PhysicsWorld::pullPosesOut() {
  for (Rigidbody* rb : bodies_) {
    BodyState& s = *rb->state();
    if (!s.inWorld) continue;
    const btRigidBody& b = *s.body;
    // Sleeping bodies are skipped, which leaves their transforms and versions untouched.
    const bool moved = rb->isKinematic() ? s.writtenVersion == ~0ull - 1 : b.isActive();
    if (!moved) continue;
    Transform& t = rb->transform();
    const btTransform& f = b.getWorldTransform();
    const Quat rot = glm::normalize(fromBt(f.getRotation()));
    // Undoes the offset added by bodyFrame: with the centre of mass at (0, 0.5, 0), scale 2 and no
    // rotation, a body origin at height 3 puts the object at height 2.
    const Vec3 pos = fromBt(f.getOrigin()) - rot * (rb->centerOfMass() * t.lossyScale());
    t.setPositionAndRotation(pos, rot);
    // Writing the pose changes the version; recording it stops the next step from taking this for
    // a move by game code.
    s.writtenVersion = t.version();
  }
}

// Builds the Bullet objects as soon as a scene is loaded instead of during its first step.
void PhysicsWorld::sceneLoaded(int /*buildIndex*/) { syncStructure(); }

void PhysicsWorld::fixedStep(float dt) {
  syncStructure();
  pushPosesIn(dt);
  // With 0 substeps Bullet advances by exactly one step of dt and does no time keeping of its own.
  world_->stepSimulation(dt, 0);
  pullPosesOut();
  // Contacts come after the poses are written back, so hooks see objects where the step left them.
  contacts_->gather(*this, *dispatcher_);
  contacts_->deliver();
}

// ---------------------------------------------------------------------------------------
// Queries and settings

Collider* PhysicsWorld::colliderOf(const btCollisionObject* obj, int childIndex) const {
  const auto* tag = static_cast<const Tag*>(obj->getUserPointer());
  if (!tag) return nullptr;
  if (tag->collider) return tag->collider->owner;
  if (!tag->body) return nullptr;
  const auto& m = tag->body->members;
  if (childIndex >= 0 && childIndex < static_cast<int>(m.size())) return m[static_cast<size_t>(childIndex)];
  // Without a usable child index, such as -1, the first member stands for the body.
  return m.empty() ? nullptr : m.front();
}

bool PhysicsWorld::isTriggerObject(const btCollisionObject* obj) {
  return (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

namespace {
struct RayCollector : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* obj;
    Collider* collider;
    float fraction;
    btVector3 normal;
  };
  const PhysicsWorld* world;
  unsigned mask;
  bool triggers;
  bool firstOnly;
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Replaces Bullet's group test; layers are checked later, per collider, because the members of
    // one body can be on different layers.
    return triggers || !PhysicsWorld::isTriggerObject(obj);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound Bullet puts the child index in this field. For a mesh it is a triangle
    // number, which colliderOf ignores because the mesh stands alone.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = world->colliderOf(r.m_collisionObject, child);
    // Returning the fraction unchanged lets the ray pass through a filtered collider without
    // shortening.
    if (!c || !(mask & LayerMask::bit(c->gameObject().layer())) || (!triggers && c->isTrigger()))
      return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_collisionObject, c, static_cast<float>(r.m_hitFraction), n});
    // Leaving the fraction as it is keeps farther hits coming; in first-only mode the ray is
    // shortened to each accepted hit.
    if (!firstOnly) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }
};
} // namespace

std::vector<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, unsigned mask,
                                              TriggerHits triggers, bool firstOnly) {
  std::vector<RaycastHit> out;
  const float len = glm::length(dir);
  // Written as negated comparisons so that NaN is rejected as well.
  if (!(len > 1e-6f) || !(maxDistance > 0)) return out;
  // Lets a ray hit colliders that were added or changed since the last step.
  syncStructure();
  const float dist = std::isfinite(maxDistance) ? std::min(maxDistance, kMaxRayLength) : kMaxRayLength;
  const Vec3 d = dir / len;
  const btVector3 from = toBt(origin), to = toBt(origin + d * dist);
  RayCollector cb;
  cb.world = this;
  cb.mask = mask;
  cb.triggers = triggers == TriggerHits::Collide;
  cb.firstOnly = firstOnly;
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // the default is approximate on large boxes
  world_->rayTest(from, to, cb);
  // Bullet reports hits in no useful order, and first-only mode may have gathered several ever
  // nearer ones; sorting puts the nearest in front.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  for (const auto& h : cb.hits) {
    RaycastHit r;
    r.collider = h.collider;
    r.rigidbody = h.collider->state()->body;
    r.gameObject = &h.collider->gameObject();
    r.transform = &h.collider->transform();
    // Fractions run along the cut ray: 0.25 on a ray of 40 is a distance of 10.
    r.distance = h.fraction * dist;
    r.point = origin + d * r.distance;
    r.normal = normalizedOrZero(fromBt(h.normal));
    out.push_back(r);
    if (firstOnly) break;
  }
  return out;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::error("ignoreLayerCollision: layer out of range");
    return;
  }
  // Both rows are kept symmetric: for layers 3 and 5, bit 5 of row 3 changes together with bit 3
  // of row 5. Comparing one row is therefore enough to detect a change.
  const unsigned before = matrix_[a];
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  if (before == matrix_[a]) return;
  // Pairs are filtered when they form: take everything out and put it back.
  for (Rigidbody* rb : bodies_) {
    BodyState& s = *rb->state();
    if (s.inWorld) {
      extractBody(s);
      insertBody(s);
    }
  }
  for (Collider* c : colliders_) {
    ColliderState& s = *c->state();
    if (s.inWorld) {
      extractStandalone(s);
      insertStandalone(s);
    }
  }
}

Vec3 PhysicsWorld::gravity() const { return fromBt(world_->getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) { world_->setGravity(toBt(g)); }

} // namespace engine
