/*
 * Lights the gates in list order. A gate entered by the player invokes onGateCheck, which awake
 * has tied to CheckpointHit; that switches off the gate at counter and lights the next one, or the
 * finish after the last.
 */
#include "route/checkpoint_manager.h"

#include "platform/physics.h"

void CheckPoints::FlipRot() { transform().rotate(engine::Vec3(0, 1, 0), 180.0f, engine::Space::World); }

void CheckPoints::onTriggerEnter(engine::Collider& other) {
  if (!isActiveAndEnabled() || !other.compareTag("Player")) return;
  if (onHitCp) {
    // Assigned before Raise, so the event already carries this gate when it goes out.
    onHitCp->toAssign = gameObject();
    onHitCp->Raise();
  }
  onGateCheck.invoke();
}

void CheckpointManager::awake() {
  if (useCPs) {
    for (auto& gate : checkPoints) {
      if (!gate) continue;
      // The listener does not say which gate was hit; the sequence relies on only the gate at
      // counter being active.
      gate->onGateCheck.addListener([this] { CheckpointHit(); });
      gate->gameObject().setActive(false);
    }
    if (!checkPoints.empty() && checkPoints.front()) {
      checkPoints.front()->gameObject().setActive(true);
      CurrentCP = checkPoints.front()->transform();
    }
    if (levelFinish) levelFinish->setActive(false);
    return;
  }
  for (auto& gate : checkPoints)
    if (gate) gate->gameObject().setActive(false);
  if (levelFinish) {
    CurrentCP = levelFinish->transform();
    levelFinish->setActive(true);
  }
}

void CheckpointManager::CheckpointHit() {
  if (counter < static_cast<int>(checkPoints.size()) && checkPoints[counter])
    checkPoints[counter]->gameObject().setActive(false);
  ++counter;
  // With three gates the hits bring counter to 1, 2 and 3, and at 3 the finish opens.
  if (counter >= static_cast<int>(checkPoints.size())) {
    if (levelFinish) {
      CurrentCP = levelFinish->transform();
      levelFinish->setActive(true);
    }
    return;
  }
  if (auto& next = checkPoints[counter]) {
    next->gameObject().setActive(true);
    CurrentCP = next->transform();
  }
}
