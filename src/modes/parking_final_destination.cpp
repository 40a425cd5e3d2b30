/*
 * Entering the trigger ends the level in one step: CompleteLevel freezes the vehicle, starts the
 * effects and schedules LevelClear, which passes the result to the game controller.
 */
#include "modes/parking_final_destination.h"

#include "core/game_controller_script.h"
#include "core/level_manager.h"
#include "driving/modification_camera_preview.h"
#include "modes/parking_level_manager.h"
#include "platform/physics.h"

void ParkingFinalDestination::onTriggerEnter(engine::Collider& other) {
  // A vehicle may enter with several colliders; reached lets the first one complete the level and
  // ignores the rest.
  if (reached || !other.compareTag("Player")) return;
  CompleteLevel(other);
}

void ParkingFinalDestination::CompleteLevel(engine::Collider& other) {
  if (auto* body = other.getComponentInParent<engine::Rigidbody>()) body->setKinematic(true);
  reached = true;
  if (completeEffect) completeEffect->setActive(true);
  if (cameraPreview) cameraPreview->InitiateCamera(other.transform().root());
  // ParkingLevelManager::GotHit returns early while this is set, so no chance is lost during the
  // delay before LevelClear.
  if (parkingLevelManager) parkingLevelManager->waitingForLevelComplete = true;
  invoke("LevelClear", kClearDelaySeconds, [this] { LevelClear(); });
  if (winSound) winSound->play();
}

void ParkingFinalDestination::LevelClear() {
  GameControllerScript* gc = levelManager && levelManager->gameController ? levelManager->gameController.get()
                                                                          : GameControllerScript::instance.get();
  if (gc) gc->LevelClear();
}
