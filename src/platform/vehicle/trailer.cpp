#include "platform/vehicle/trailer.h"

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
  // Bring the coupling to the tow point first, so the joint starts closed.
  const Vec3 towWorld = v.transform().transformPoint(v.towPoint);
  transform().setRotation(v.transform().rotation());
  transform().setPosition(towWorld - transform().rotation() * hitchPoint);
  PhysicsWorld& world = PhysicsWorld::get();
  world.syncStructure();
  btRigidBody* bodyA = world.bulletBody(*theirs);
  btRigidBody* bodyB = world.bulletBody(*mine);
  if (!bodyA || !bodyB) return false;
  bodyB->setWorldTransform(toBt(transform().transformPoint(mine->centerOfMass()), transform().rotation()));
  bodyB->setInterpolationWorldTransform(bodyB->getWorldTransform());
  mine->state()->writtenVersion = transform().version();
  mine->setVelocity(theirs->velocity());
  auto h = std::make_unique<vehicle_detail::Hitch>();
  h->world = &world;
  const btVector3 pivotA = toBt(v.towPoint - theirs->centerOfMass());
  const btVector3 pivotB = toBt(hitchPoint - mine->centerOfMass());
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
