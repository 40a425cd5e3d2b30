/*
 * Runs a boost fed by a fill gauge. UseNOS starts it, doing the one-time setUp on the first call
 * that finds a player vehicle; fixedUpdate then either refills the gauge or, while isNosing,
 * pushes the vehicle and drains the gauge until stopNos ends the boost. Particles, camera field of
 * view and sound are switched on by UseNOS and back off by stopNos.
 */
#include "driving/nos_controller.h"

#include "platform/physics.h"

namespace {
constexpr float kBoostMinFov = 65.0f;
constexpr float kBoostMaxFov = 80.0f;
constexpr float kUsableFill = 0.5f;
constexpr float kEmptyFill = 0.005f;
} // namespace

void NosController::spawnAtWheel(engine::VehiclePhysics& car, engine::WheelPosition wheel) {
  engine::Transform* w = car.wheelTransform(wheel);
  if (!w || !toSpawnWithTyres) return;
  engine::Transform* wheelParent = w->parent();
  // The flame goes beside the wheel's mount: under the mount's parent at the mount's place, or,
  // when the wheel hangs straight off the vehicle, under the vehicle at the wheel's place.
  engine::Transform* parent = wheelParent ? wheelParent->parent() : nullptr;
  engine::Vec3 local = wheelParent ? wheelParent->localPosition() : w->localPosition();
  if (!parent) {
    parent = wheelParent;
    local = w->localPosition();
  }
  engine::GameObject& copy = engine::instantiate(*toSpawnWithTyres, parent);
  copy.transform().setLocalPosition(local);
  for (auto* p : copy.getComponentsInChildren<platform::ParticleSystem>(true)) allNosParts.emplace_back(p);
}

bool NosController::setUp() {
  if (setUp_) return true;
  engine::VehiclePhysics* car = engine::VehiclePhysics::playerVehicle();
  if (!car) return false;
  // Set only once a vehicle is found: earlier calls can try again, and later ones do not spawn a
  // second set of flames.
  setUp_ = true;
  carController = car;
  if (!theCam) theCam = engine::VehicleChaseCamera::active();
  if (theCam) {
    // The normal limits are saved here, before a boost widens them, for stopNos to restore.
    oldMinFov = theCam->minFov;
    oldMaxFov = theCam->maxFov;
  }
  if (speedLines) allNosParts.push_back(speedLines);
  spawnAtWheel(*car, engine::WheelPosition::RearLeft);
  spawnAtWheel(*car, engine::WheelPosition::RearRight);
  for (auto& p : allNosParts)
    if (p) p->stop();
  return true;
}

platform::PooledSoundPlayer& NosController::soundPlayer() {
  if (!sounds) {
    sounds = getComponent<platform::PooledSoundPlayer>();
    if (!sounds) sounds = gameObject().addComponent<platform::PooledSoundPlayer>();
  }
  return *sounds;
}

void NosController::UseNOS() {
  if (!setUp() || isNosing) return;
  // With the default drain of 0.005 a step, starting at 0.5 gives about 99 fixed steps until
  // 0.005, and a full gauge about 199.
  if (!NosAmount || NosAmount->fillAmount() < kUsableFill) return;
  playNosSource = soundPlayer().play(nosClip);
  isNosing = true;
  if (theCam) {
    theCam->minFov = kBoostMinFov;
    theCam->maxFov = kBoostMaxFov;
  }
  for (auto& p : allNosParts)
    if (p) p->play();
  OnStartNOS.play();
}

void NosController::stopNos() {
  isNosing = false;
  // The pool may have handed the source on once the clip ended: stop it only while it still
  // plays the nitrous clip.
  if (playNosSource && playNosSource->clip == nosClip && sounds) sounds->stop(playNosSource.get());
  playNosSource.reset();
  if (theCam) {
    theCam->minFov = oldMinFov;
    theCam->maxFov = oldMaxFov;
  }
  for (auto& p : allNosParts)
    if (p) p->stop();
  OnStopNos.play();
}

void NosController::fixedUpdate() {
  platform::Image* gauge = NosAmount.get();
  if (!gauge) return;
  if (!isNosing) {
    gauge->setFillAmount(gauge->fillAmount() + fillIncreaseFactor);
    return;
  }
  engine::VehiclePhysics* car = carController.get();
  if (car)
    if (engine::Rigidbody* body = car->rigidbody()) body->addForce(car->forward() * forceAddon);
  gauge->setFillAmount(gauge->fillAmount() - fillReductionFactor);
  // The small threshold ends the boost even when repeated float subtraction does not land exactly
  // on 0.
  if (gauge->fillAmount() <= kEmptyFill) stopNos();
}
