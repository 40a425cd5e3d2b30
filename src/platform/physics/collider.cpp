/*
 * Passes collider settings and lifetime on to the physics world. Setters store the value and mark
 * the shape dirty; the Bullet shape itself is built later, when the world next syncs its
 * structure. Enabling registers the collider and may create the world, whereas disabling and
 * destroying only look for an existing one, so teardown does not bring a new world to life.
 */
#include "platform/physics/collider.h"

#include "platform/engine/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>()) { state_->owner = this; }
Collider::~Collider() = default;

void Collider::onEnable() { PhysicsWorld::get().addCollider(*this); }
void Collider::onDisable() {
  if (PhysicsWorld* w = PhysicsWorld::find()) w->removeCollider(*this);
}
void Collider::onDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::find()) w->removeCollider(*this);
}

void Collider::shapeChanged() {
  state_->shapeDirty = true;
  // An unregistered collider needs no more than the dirty mark; the world reads its settings when
  // it is added.
  if (!state_->registered) return;
  if (PhysicsWorld* w = PhysicsWorld::find()) w->colliderChanged(*this);
}

void Collider::setTrigger(bool on) {
  if (on == trigger_) return;
  trigger_ = on;
  shapeChanged();
}
void Collider::setCenter(const Vec3& c) {
  center_ = c;
  shapeChanged();
}
void Collider::setFriction(float f) {
  friction_ = f;
  shapeChanged();
}
void Collider::setBounciness(float b) {
  bounciness_ = b;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return state_->registered ? state_->body : nullptr; }

// Gives two zero vectors when the collider has no simulated shape yet.
std::pair<Vec3, Vec3> Collider::bounds() const {
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  const auto* s = state_.get();
  if (s->inWorld && s->object && s->shape) {
    s->shape->getAabb(s->object->getWorldTransform(), lo, hi);
  } else if (s->body && s->body->state()->body && s->shape) {
    const auto* bs = s->body->state();
    // A body simulated as one convex shape has a single member, so the body's box is this
    // collider's box. Otherwise the child transform is found through the member index, which
    // equals the compound child index.
    if (bs->shape)
      bs->body->getAabb(lo, hi);
    else
      for (size_t i = 0; i < bs->members.size(); ++i)
        if (bs->members[i] == this) {
          const btTransform t = bs->body->getWorldTransform() * bs->compound->getChildTransform(static_cast<int>(i));
          s->shape->getAabb(t, lo, hi);
        }
  }
  return {physics_detail::fromBt(lo), physics_detail::fromBt(hi)};
}

void BoxCollider::setSize(const Vec3& s) {
  size_ = s;
  shapeChanged();
}
void SphereCollider::setRadius(float r) {
  radius_ = r;
  shapeChanged();
}
void CapsuleCollider::setSize(float radius, float height) {
  radius_ = radius;
  height_ = height;
  shapeChanged();
}
void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  shapeChanged();
}

} // namespace engine
