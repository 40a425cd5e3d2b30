#include "platform/vehicle/trailer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_component.h"

namespace engine {

namespace vehicle_detail {
struct Hitch {
  PhysicsWorld* world = nullptr;
  std::unique_ptr<btPoint2PointConstraint> joint;
  Ref<Rigidbody> a, b;
  int hookA = 0, hookB = 0;
};
} // namespace vehicle_detail

using physics_detail::toBt;

namespace {
// How far attaching may lower a trailer below the height it stands at before it keeps its height.
constexpr float kMaxSink = 0.05f;
} // namespace

VehicleTrailer::VehicleTrailer() = default;
VehicleTrailer::~VehicleTrailer() = default;

bool VehicleTrailer::attached() const { return hitch_ != nullptr && towing_; }

bool VehicleTrailer::attach(VehiclePhysics& v) {
  detach();
  Rigidbody* mine = getComponent<Rigidbody>();
  Rigidbody* theirs = v.rigidbody();
  if (!mine || !theirs) {
    Log::error("VehicleTrailer: attach needs rigid bodies on the trailer and the vehicle");
    return false;
  }
  // Line the trailer up behind the tow point so the joint starts closed: turned to the vehicle's
  // heading with the coupling on the tow point.
  const Vec3 towWorld = v.transform().transformPoint(v.towPoint);
  const Vec3 ridePosition = transform().position();
  const Quat rideRotation = transform().rotation();
  transform().setRotation(v.transform().rotation());
  transform().setPosition(towWorld - (transform().transformPoint(hitchPoint) - transform().position()));
  if (transform().position().y < ridePosition.y - kMaxSink) {
    // The coupling sits higher on the trailer than the tow point on the vehicle: meeting it would
    // push the trailer down into the road, and the ground would fight the joint. Keep the
    // trailer's height and its pitch and roll instead, turn it about the vertical and slide it
    // over the ground; the coupling drops to the tow point.
    transform().setPositionAndRotation(ridePosition, rideRotation);
    const Vec3 mineAhead = transform().forward() * Vec3(1, 0, 1);
    const Vec3 theirsAhead = v.transform().forward() * Vec3(1, 0, 1);
    if (glm::dot(mineAhead, mineAhead) > 1e-8f && glm::dot(theirsAhead, theirsAhead) > 1e-8f) {
      const float turn = std::atan2(glm::cross(mineAhead, theirsAhead).y, glm::dot(mineAhead, theirsAhead));
      transform().setRotation(glm::normalize(angleAxis(turn * kRad2Deg, vec3::up) * rideRotation));
    }
    const Vec3 slide = towWorld - transform().transformPoint(hitchPoint);
    transform().setPosition(ridePosition + Vec3(slide.x, 0, slide.z));
  }
  hitchPoint = transform().inverseTransformPoint(towWorld);
  PhysicsWorld& world = PhysicsWorld::get();
  world.syncStructure();
  btRigidBody* bodyA = world.bulletBody(*theirs);
  btRigidBody* bodyB = world.bulletBody(*mine);
  if (!bodyA || !bodyB) return false;
  bodyB->setWorldTransform(toBt(mine->worldCenterOfMass(), transform().rotation()));
  bodyB->setInterpolationWorldTransform(bodyB->getWorldTransform());
  mine->state()->writtenVersion = transform().version();
  mine->setVelocity(theirs->velocity());
  mine->setAngularVelocity(vec3::zero);
  auto h = std::make_unique<vehicle_detail::Hitch>();
  h->world = &world;
  // Pivots in each Bullet body's frame, which sits at the centre of mass.
  auto bodyLocal = [&towWorld](const Rigidbody& rb) {
    return toBt(glm::inverse(rb.transform().rotation()) * (towWorld - rb.worldCenterOfMass()));
  };
  const btVector3 pivotA = bodyLocal(*theirs);
  const btVector3 pivotB = bodyLocal(*mine);
  h->joint = std::make_unique<btPoint2PointConstraint>(*bodyA, *bodyB, pivotA, pivotB);
  world.dynamicsWorld().addConstraint(h->joint.get(), true); // the two bodies do not collide
  h->a = theirs;
  h->b = mine;
  Ref<VehicleTrailer> self(this);
  auto drop = [self] {
    if (VehicleTrailer* t = self.get()) t->detach();
  };
  h->hookA = theirs->state()->nextHookId++;
  theirs->state()->removalHooks.push_back({h->hookA, drop});
  h->hookB = mine->state()->nextHookId++;
  mine->state()->removalHooks.push_back({h->hookB, drop});
  hitch_ = std::move(h);
  towing_ = Ref<VehiclePhysics>(&v);
  return true;
}

void VehicleTrailer::detach() {
  if (!hitch_) return;
  auto h = std::move(hitch_);
  h->world->dynamicsWorld().removeConstraint(h->joint.get());
  auto unhook = [](Rigidbody* rb, int id) {
    if (!rb) return;
    auto& hooks = rb->state()->removalHooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const auto& e) { return e.first == id; }), hooks.end());
  };
  unhook(h->a.get(), h->hookA);
  unhook(h->b.get(), h->hookB);
  towing_.reset();
}

} // namespace engine
