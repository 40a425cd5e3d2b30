/*
 * Drives pedestrians through gestures, running and being knocked down, and picks one citizen to
 * show. Trigger tags select the action, and running changes the animator flag and the follower's
 * speed together so that they match. A hard enough hit sets down_, stops the movement and starts
 * the delayed removal.
 */
#include "route/civilian_controller.h"

#include "platform/physics.h"
#include "platform/vehicle_physics.h"

void CivilianController::awake() { civilianAnim = getComponentInChildren<platform::Animator>(true); }

// The follower may sit above or below this object; parents are searched first, and the result is
// null if neither has one.
platform::WaypointFollower* CivilianController::follower() const {
  if (auto* f = getComponentInParent<platform::WaypointFollower>(true)) return f;
  return getComponentInChildren<platform::WaypointFollower>(true);
}

void CivilianController::PlayAnimation(const std::string& name) {
  if (civilianAnim) civilianAnim->setTrigger(name);
}

void CivilianController::StartRunning() {
  if (civilianAnim) civilianAnim->setBool("Run", true);
  if (auto* f = follower()) f->speed = 5.0f;
}

void CivilianController::StopRunning() {
  if (civilianAnim) civilianAnim->setBool("Run", false);
  if (auto* f = follower()) f->speed = 2.5f;
}

void CivilianController::onCollisionEnter(const engine::Collision& collision) {
  if (down_ || !collision.gameObject) return;
  auto* vehicle = collision.gameObject->getComponentInParent<engine::VehiclePhysics>(true);
  if (!vehicle) return;
  engine::Rigidbody* body = vehicle->rigidbody();
  const float speed = body ? glm::length(body->velocity()) : 0.0f;
  // Exactly 3.5 is not enough, and a vehicle without a body counts as standing still.
  if (speed <= kKnockDownSpeed) return;
  // Set at once, so further contacts in the same crash do not start a second removal.
  down_ = true;
  if (auto* f = follower()) f->setEnabled(false);
  if (auto* own = getComponentInParent<engine::Rigidbody>(true)) own->setKinematic(true);
  if (auto* c = getComponent<engine::Collider>()) c->setEnabled(false);
  if (civilianAnim) civilianAnim->setTrigger("Die");
  startRoutine(removeAfterRealSeconds(3.0f));
}

engine::Routine CivilianController::removeAfterRealSeconds(float seconds) {
  co_await engine::waitRealSeconds(seconds);
  engine::Transform* root = &transform();
  // Climbs at most two parents, so that the objects around the model go too: in A > B > C > this,
  // B is destroyed with all below it.
  for (int i = 0; i < 2 && root->parent(); ++i) root = root->parent();
  engine::destroy(&root->gameObject());
}

void CivilianController::onTriggerEnter(engine::Collider& other) {
  // The tag doubles as the animator's trigger name, so both must be spelled alike.
  for (const char* tag : {"Yawn", "Stretch", "Call"})
    if (other.compareTag(tag)) {
      PlayAnimation(tag);
      return;
    }
  if (other.compareTag("Run"))
    StartRunning();
  else if (other.compareTag("StopRun"))
    StopRunning();
}

void CitizenSelector::start() {
  for (const auto& c : citizens)
    if (c) c->setActive(false);
  if (citizens.empty()) return;
  chosen = citizens[static_cast<size_t>(engine::Random::range(0, static_cast<int>(citizens.size())))];
  // A null entry can be drawn too; then nobody is shown and the callback is not called.
  if (!chosen) return;
  chosen->setActive(true);
  if (citizenReferenceToGiveTo) citizenReferenceToGiveTo(chosen->transform());
}
