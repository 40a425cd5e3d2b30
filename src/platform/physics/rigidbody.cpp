/*
 * Couples a scene object to its Bullet body. Setters store the value here and flag the shared body
 * state through changed(), while velocities, forces and wake-ups go straight to the live Bullet
 * body and do nothing when there is none. Kinematic moves are only recorded as a target in that
 * state. For drawing, the pose saved before the last step is blended with the transform's pose,
 * and the result is cached until the transform, step or frame share changes.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics_detail::fromBt;
using physics_detail::toBt;

Rigidbody::Rigidbody() : state_(std::make_unique<physics_detail::BodyState>()) { state_->owner = this; }
Rigidbody::~Rigidbody() = default;

// Starts the previous pose at the current one, so there is nothing to blend until the pose
// changes. Raising steps_ makes a cached drawn offset from before a disable stale.
void Rigidbody::onEnable() {
  prevPos_ = transform().position();
  prevRot_ = transform().rotation();
  ++steps_;
  PhysicsWorld::get().addBody(*this);
  transform().setPoseCarrier(this);
}
void Rigidbody::onDisable() {
  // Cleared only if this body is still the carrier, so another carrier set since then is kept.
  if (transform().poseCarrier() == this) transform().setPoseCarrier(nullptr);
  // find() rather than get(), because get() would create a world just to leave it.
  if (PhysicsWorld* w = PhysicsWorld::find()) w->removeBody(*this, false);
}
void Rigidbody::onDestroy() {
  if (transform().poseCarrier() == this) transform().setPoseCarrier(nullptr);
  if (PhysicsWorld* w = PhysicsWorld::find()) w->removeBody(*this, true);
}

void Rigidbody::changed() {
  // Set before the registration check, so a change made while unregistered stays marked in the
  // state.
  state_->massDirty = true;
  if (!state_->registered) return;
  if (PhysicsWorld* w = PhysicsWorld::find()) w->bodyChanged(*this);
}

void Rigidbody::setMass(float kg) {
  // Zero, negative and NaN masses all become 0.001, so the stored mass is always positive.
  mass_ = kg > 0.0f ? kg : 1e-3f;
  changed();
}
void Rigidbody::setKinematic(bool on) {
  if (on == kinematic_) return;
  kinematic_ = on;
  changed();
}
void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  changed();
}
void Rigidbody::setDrag(float d) {
  drag_ = d < 0 ? 0 : d;
  changed();
}
void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d < 0 ? 0 : d;
  changed();
}
void Rigidbody::setConstraints(unsigned flags) {
  constraints_ = flags;
  changed();
}
void Rigidbody::setCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  state_->shapeDirty = true;
  changed();
}
void Rigidbody::setContinuousCollision(bool on) {
  ccd_ = on;
  changed();
}

Vec3 Rigidbody::worldCenterOfMass() const { return transform().transformPoint(centerOfMass_); }

namespace {
// Null unless the body is both built and in the world. Callers then read zero or drop the write; a
// dropped velocity or force is not kept for later.
btRigidBody* liveBody(const Rigidbody& rb) {
  auto* s = rb.state();
  return s->inWorld && s->body ? s->body.get() : nullptr;
}
} // namespace

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = liveBody(*this)) return fromBt(b->getLinearVelocity());
  return vec3::zero;
}
void Rigidbody::setVelocity(const Vec3& v) {
  if (btRigidBody* b = liveBody(*this); b && !kinematic_) {
    b->setLinearVelocity(toBt(v));
    // Setting a zero velocity does not wake a sleeping body.
    if (glm::dot(v, v) > 0) b->activate(true);
  }
}
Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = liveBody(*this)) return fromBt(b->getAngularVelocity());
  return vec3::zero;
}
void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (btRigidBody* b = liveBody(*this); b && !kinematic_) {
    b->setAngularVelocity(toBt(w));
    if (glm::dot(w, w) > 0) b->activate(true);
  }
}
Vec3 Rigidbody::pointVelocity(const Vec3& worldPoint) const {
  if (btRigidBody* b = liveBody(*this))
    return fromBt(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
  return vec3::zero;
}

namespace {
// Turns any force mode into an impulse over one physics step.
btVector3 asImpulse(const Rigidbody& rb, const Vec3& f, ForceMode mode) {
  // With f = 10, a step of 0.02 s and mass 2, the impulses are 0.2 for Force, 0.4 for
  // Acceleration, 10 for Impulse and 20 for VelocityChange. Bullet divides by mass, so the speed
  // changes by 0.1, 0.2, 5 and 10.
  const float dt = Time::fixedDeltaTime();
  switch (mode) {
  case ForceMode::Force: return toBt(f * dt);
  case ForceMode::Acceleration: return toBt(f * dt * rb.mass());
  case ForceMode::Impulse: return toBt(f);
  case ForceMode::VelocityChange: return toBt(f * rb.mass());
  }
  return btVector3(0, 0, 0);
}
} // namespace

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (btRigidBody* b = liveBody(*this); b && !kinematic_) {
    b->applyCentralImpulse(asImpulse(*this, force, mode));
    b->activate(true);
  }
}
void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) {
  addForce(transform().rotation() * localForce, mode);
}
void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (btRigidBody* b = liveBody(*this); b && !kinematic_) {
    // Bullet expects the point as a world-axis offset from the centre of mass, not as a world
    // position.
    b->applyImpulse(asImpulse(*this, force, mode), toBt(worldPoint) - b->getCenterOfMassPosition());
    b->activate(true);
  }
}
void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (btRigidBody* b = liveBody(*this); b && !kinematic_) {
    const float dt = Time::fixedDeltaTime();
    btVector3 t = toBt(torque);
    switch (mode) {
    case ForceMode::Force: b->applyTorqueImpulse(t * dt); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Scaled by the inertia so the angular velocity changes by the same amount on any body.
      const btVector3 dw = mode == ForceMode::Acceleration ? t * dt : t;
      // setAngularVelocity does not apply the angular factor itself, so it is multiplied in here
      // to keep axes with factor 0 from turning.
      b->setAngularVelocity(b->getAngularVelocity() + dw * b->getAngularFactor());
      break;
    }
    }
    b->activate(true);
  }
}

void Rigidbody::movePosition(const Vec3& p) {
  // The first move fills in the other half from the current pose; later ones leave it alone, so
  // movePosition and moveRotation combine in either order.
  if (!state_->hasTarget) state_->targetRotation = transform().rotation();
  state_->hasTarget = true;
  state_->targetPosition = p;
}
void Rigidbody::moveRotation(const Quat& q) {
  if (!state_->hasTarget) state_->targetPosition = transform().position();
  state_->hasTarget = true;
  state_->targetRotation = q;
}

bool Rigidbody::isSleeping() const {
  btRigidBody* b = liveBody(*this);
  // A body that is not in the world counts as sleeping.
  return !b || !b->isActive();
}
void Rigidbody::wakeUp() {
  if (btRigidBody* b = liveBody(*this)) b->activate(true);
}

// Returns the world-space matrix from simulated to drawn pose, or null when they are the same. The
// pointer refers to the cache, which a later call may overwrite.
const Mat4* Rigidbody::drawnOffset() const {
  const Transform& t = transform();
  const float share = Time::fixedInterpolation();
  if (drawn_.version == t.version() && drawn_.steps == steps_ && drawn_.share == share)
    return drawn_.moved ? &drawn_.offset : nullptr;
  drawn_.version = t.version();
  drawn_.steps = steps_;
  drawn_.share = share;
  drawn_.moved = false;
  // Drawn where it is: outside the world, put somewhere by game code after its last step (a
  // teleport is not blended), or not moved by that step.
  if (!state_->inWorld || t.version() != state_->writtenVersion) return nullptr;
  const Vec3 p = t.position();
  const Quat q = t.rotation();
  if (p == prevPos_ && q == prevRot_) return nullptr;
  // With the previous x at 0, the current x at 4 and a share of 0.25, the body is drawn at x = 1.
  drawn_.position = glm::mix(prevPos_, p, share);
  drawn_.rotation = glm::normalize(glm::slerp(prevRot_, q, share));
  const Quat turn = glm::normalize(drawn_.rotation * glm::inverse(q));
  // Applied right to left: bring the simulated position to the origin, turn, then move to the
  // drawn position. The body thus turns about its own position, and children keep their place
  // relative to it.
  drawn_.offset = glm::translate(Mat4(1.0f), drawn_.position) * glm::mat4_cast(turn) * glm::translate(Mat4(1.0f), -p);
  drawn_.moved = true;
  return &drawn_.offset;
}

// drawnOffset() must run first, since it refreshes drawn_; on null, drawn_ may hold an old pose,
// so the transform answers instead.
Vec3 Rigidbody::interpolatedPosition() const { return drawnOffset() ? drawn_.position : transform().drawnPosition(); }
Quat Rigidbody::interpolatedRotation() const { return drawnOffset() ? drawn_.rotation : transform().drawnRotation(); }

} // namespace engine
