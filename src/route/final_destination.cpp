/*
 * Ends a level in one of two ways. NewCareerFinalDestination takes the vehicle over on first
 * contact, moves it into place and clears the level after a celebration of four seconds.
 * FinalDestination asks for parking: entering starts a timer, leaving resets it, and one full
 * second finishes the level after delaytime. Both stop the TimeController before their wait, and p
 * and levelIsOver keep an arrival from being handled twice.
 */
#include "route/final_destination.h"

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/progress_manager.h"
#include "core/time_controller.h"
#include "driving/light_controller.h"
#include "platform/physics.h"
#include "platform/tween.h"

namespace {

// The game controller of the given LevelController comes first, and the shared instance is the
// fallback.
GameControllerScript* flow(const engine::Ref<LevelController>& lc) {
  if (lc && lc->gameController) return lc->gameController.get();
  return GameControllerScript::instance.get();
}

} // namespace

void NewCareerFinalDestination::start() {
  if (!celebrationSound) celebrationSound = getComponent<platform::AudioSource>();
}

void NewCareerFinalDestination::setCamTarget(platform::VirtualCamera& cam) {
  // Until the trigger has set p there is nothing to look at, and the camera keeps its target.
  if (p) cam.setLookAt(&p->transform());
}

void NewCareerFinalDestination::onTriggerEnter(engine::Collider& other) {
  if (p || !other.compareTag("Player")) return;
  engine::Transform* parent = other.transform().parent();
  engine::VehiclePhysics* v = parent ? parent->gameObject().getComponentInParent<engine::VehiclePhysics>() : nullptr;
  if (!v) v = other.getComponent<engine::VehiclePhysics>(); // a collider on the vehicle's own object
  if (!v) return;
  p = other.gameObject();
  if (auto* own = getComponent<engine::Collider>()) own->setEnabled(false);
  // Arrived in time: the celebration before the clear must not run the level out of time.
  if (auto* timer = TimeController::instance.get()) timer->StopTimer();
  // Kinematic before the tweens start, so physics cannot pull the vehicle away; nothing in this
  // class releases it again.
  if (engine::Rigidbody* rb = v->rigidbody()) rb->setKinematic(true);
  platform::Tweener::move(v->transform(), transform().position(), 1.0f);
  // Euler angles the shortest way: the target is the nearest equivalent of the current yaw.
  const engine::Vec3 from = v->transform().eulerAngles();
  engine::Vec3 to = transform().eulerAngles();
  // From yaw 350 to a target of 10, deltaAngle gives 20, so the tween runs to 370 and turns 20
  // degrees instead of 340 the other way.
  for (int i = 0; i < 3; ++i) to[i] = from[i] + engine::deltaAngle(from[i], to[i]);
  platform::Tweener::rotate(v->transform(), to, 1.0f);
  OntriggerEvent.invoke();
  if (particleEffect) particleEffect->setActive(true);
  startRoutine(celebrate());
}

engine::Routine NewCareerFinalDestination::celebrate() {
  co_await engine::waitRealSeconds(1.0f);
  if (celebrationSound && ProgressManager::GetSound()) celebrationSound->play();
  co_await engine::waitRealSeconds(3.0f);
  if (GameControllerScript* gc = flow(levelManager)) gc->LevelClear();
}

void FinalDestination::start() {
  timer = 0;
  startTimer = false;
  invoke("findCar", 1.0f, [this] { findCar(); });
}

void FinalDestination::findCar() {
  if (auto* gc = GameControllerScript::instance.get()) controller = gc->vehiclePhysics;
}

void FinalDestination::onTriggerEnter(engine::Collider& other) {
  if (levelIsOver || !other.compareTag("Player")) return;
  auto* v = other.getComponentInParent<engine::VehiclePhysics>();
  if (!v) return;
  // Replaces the vehicle that findCar may have stored, so the bar measures the one that really
  // entered.
  controller = v;
  // The distance at entry is the full length of the bar. Without a MidPoint it is 0, which makes
  // parkingBarFill return before it divides.
  maxDistance = MidPoint ? engine::distance(v->centerOfMassTransform().position(), MidPoint->position()) : 0.0f;
  if (reverseParking) {
    // The vehicle's front must point against this object's forward direction, less than 45 degrees
    // off. The angle is measured only on entry, so a refused vehicle has to enter again.
    const float angle = engine::angleBetween(-transform().forward(), other.transform().forward());
    if (angle >= 45.0f) {
      if (auto* gc = GameControllerScript::instance.get()) gc->TellPlayerToReverse();
      return;
    }
  }
  startTimer = true;
  if (auto* lights = v->gameObject().getComponentInChildren<LightController>()) lights->playParkSound();
}

void FinalDestination::onTriggerExit(engine::Collider& other) {
  if (levelIsOver || !other.compareTag("Player")) return;
  startTimer = false;
  // Time from separate visits does not add up: each one starts from zero.
  timer = 0;
}

void FinalDestination::update() {
  if (levelIsOver) return;
  auto* gc = GameControllerScript::instance.get();
  if (!startTimer) {
    if (gc) gc->CloseParkingBar();
    return;
  }
  if (gc) gc->OpenParkingBar();
  if (distanceIs < 3) {
    timer += engine::Time::deltaTime();
    parkingBarFill();
  }
  if (timer >= 1.0f) {
    startTimer = false;
    if (Cam) Cam->priority = 20;
    // From here on update and both triggers return at once, so LevelClear is scheduled a single
    // time.
    levelIsOver = true;
    if (auto* timer = TimeController::instance.get()) timer->StopTimer();
    if (gc) gc->CloseParkingBar();
    invoke("LevelClear", delaytime, [this] { LevelClear(); });
  }
}

void FinalDestination::parkingBarFill() {
  if (!controller || !MidPoint || maxDistance <= 0.0f) return;
  // With maxDistance 10, minimumDistance 1 and fill_value 1, a vehicle 4 units away fills 0.7, and
  // one still at its entry distance 0.1.
  const float d = engine::distance(controller->centerOfMassTransform().position(), MidPoint->position());
  if (auto* gc = GameControllerScript::instance.get())
    gc->FillParkingBar(fill_value * ((maxDistance - d + minimumDistance) / maxDistance));
}

void FinalDestination::LevelClear() {
  if (auto* gc = GameControllerScript::instance.get()) gc->LevelClear();
}
