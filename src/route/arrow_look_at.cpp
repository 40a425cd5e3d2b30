/*
 * Turns a pointer towards its target on each update; lookAtDest pointers also hide while the
 * player vehicle reverses, and both start() methods switch their object off in free roam.
 */
#include "route/arrow_look_at.h"

#include "core/progress_manager.h"
#include "platform/vehicle_physics.h"

void PointerBase::update() {
  if (!Target) return;
  const engine::Vec3 me = transform().position();
  const engine::Vec3 target = Target->position();
  // furthestDist is compared with a squared distance, so 25 stops the turning within 5 units of
  // the target.
  if (engine::sqrMagnitude(target - me) <= static_cast<float>(furthestDist)) return;
  if (smooth) {
    engine::Vec3 flat = target - me;
    flat.y = 0;
    // A target straight above or below leaves no heading to normalize.
    if (engine::sqrMagnitude(flat) < 1e-8f) return;
    const engine::Quat want = engine::lookRotation(glm::normalize(flat));
    // The clamp prevents overshoot: 0.5 s at damping 4 gives 2, cut to 1, the full turn.
    const float t = engine::clamp01(engine::Time::deltaTime() * damping);
    transform().setRotation(glm::slerp(transform().rotation(), want, t));
  } else {
    transform().lookAt(target);
  }
}

void PointerBase::CheckPlayerDirection() {
  engine::GameObject& shown = mesh ? *mesh : gameObject();
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  const bool reversing = v && v->direction() == -1;
  if (&shown == &gameObject()) {
    // Hiding the pointer's own object would stop its updates; its renderers are switched.
    for (auto* c : gameObject().getComponents<engine::Behaviour>())
      if (c != this && dynamic_cast<PointerBase*>(c) == nullptr) c->setEnabled(!reversing);
    return;
  }
  shown.setActive(!reversing);
}

void ArrowLookAt::start() {
  if (ProgressManager::IsFreeRoam()) gameObject().setActive(false);
}

void lookAtDest::start() {
  if (ProgressManager::IsFreeRoam() || ProgressManager::IsMultiplayer()) {
    gameObject().setActive(false);
    return;
  }
  // Direction is polled, so the pointer can lag a change by about 2 seconds.
  invokeRepeating("CheckPlayerDirection", 5.0f, 2.0f, [this] { CheckPlayerDirection(); });
}
