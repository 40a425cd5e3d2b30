/*
 * Halts the player vehicle by zeroing or fading its velocity, or by making its body kinematic and
 * gliding it onto a given place. Each call looks the vehicle up afresh and does nothing without
 * one. The timed variants end in NonKinematic, which also gives control back.
 */
#include "route/stop_player.h"

#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/vehicle_physics.h"

namespace {

engine::Rigidbody* playerBody() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  return v ? v->rigidbody() : nullptr;
}

// Move and turn both take 1 s, so they end together.
void glideOnto(engine::VehiclePhysics& v, engine::Transform& p) {
  platform::Tweener::move(v.transform(), p.position(), 1.0f);
  platform::Tweener::rotateTo(v.transform(), p.rotation(), 1.0f);
}

} // namespace

void StopPlayer::StopPlayerVelocity() {
  if (engine::Rigidbody* rb = playerBody()) rb->setVelocity({0, 0, 0});
}

void StopPlayer::StopPlayerVelocityInTime(float timeToStop) {
  engine::Rigidbody* rb = playerBody();
  if (!rb) return;
  // The tween outlives this call, so its callbacks hold a checked reference and not the raw
  // pointer, which would dangle once the body is destroyed.
  engine::Ref<engine::Rigidbody> body = rb;
  platform::Tweener::to([body] { return body ? body->velocity() : engine::Vec3(0, 0, 0); },
                        [body](engine::Vec3 v) {
                          if (body) body->setVelocity(v);
                        },
                        engine::Vec3(0, 0, 0), timeToStop);
}

void StopPlayer::StopPlayerKinematic(float delay) {
  if (engine::Rigidbody* rb = playerBody()) rb->setKinematic(true);
  invoke("NonKinematic", delay, [this] { NonKinematic(); });
}

void StopPlayer::StopPlayerKinematic(engine::Transform& positionToSet) {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return;
  if (engine::Rigidbody* rb = v->rigidbody()) rb->setKinematic(true);
  glideOnto(*v, positionToSet);
  // Leaves a second after the 1 s glide before physics takes over again.
  invoke("NonKinematic", 2.0f, [this] { NonKinematic(); });
}

void StopPlayer::StopPlayerStayKinematic(engine::Transform& positionToSet) {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return;
  v->canControl = false;
  if (engine::Rigidbody* rb = v->rigidbody()) rb->setKinematic(true);
  glideOnto(*v, positionToSet);
}

void StopPlayer::NonKinematic() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return;
  if (engine::Rigidbody* rb = v->rigidbody()) rb->setKinematic(false);
  v->canControl = true;
}
