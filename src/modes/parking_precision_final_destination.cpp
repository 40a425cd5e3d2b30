/*
 * Completes the level when the vehicle stands in the spot slowly enough, straight enough and with
 * its detectors covered. Entering the trigger pins the parking picture and, if the vehicle faces
 * an accepted way, sets startTimer; update then calls evaluate each frame until the checks pass
 * together. The detectors feed hitColsCount through the listeners added in start. CompleteLevel
 * then freezes the vehicle and schedules LevelClear.
 */
#include "modes/parking_precision_final_destination.h"

#include <cmath>

#include "core/game_controller_script.h"
#include "core/level_manager.h"
#include "driving/modification_camera_preview.h"
#include "modes/parking_camera_system.h"
#include "modes/parking_level_manager.h"
#include "platform/physics.h"
#include "route/stop_player.h"

// fmod keeps the sign of its input, so negative angles need a full turn added: -90 gives 270, and
// 725 gives 5.
float parkingYaw(float degrees) {
  const float y = std::fmod(degrees, 360.0f);
  return y < 0 ? y + 360.0f : y;
}

// The result lies between 0 and 180 whichever angle comes first: 350 and 20 differ by 330
// directly, which becomes 30.
float parkingYawDifference(float a, float b) {
  const float d = std::fabs(parkingYaw(a) - parkingYaw(b));
  return d > 180.0f ? 360.0f - d : d;
}

namespace {

// Prefers the level manager's controller and falls back to the global instance. The result can be
// null, so callers test it.
GameControllerScript* flowOf(const engine::Ref<LevelManager>& manager) {
  if (manager && manager->gameController) return manager->gameController.get();
  return GameControllerScript::instance.get();
}

} // namespace

void ParkingPrecisionFinalDestination::start() {
  engine::Ref<ParkingPrecisionFinalDestination> self(this);
  for (const auto& d : allDetectors) {
    if (!d) continue;
    d->onEnterTrigger.addListener([self] {
      if (self) self->EnterTrig();
    });
    d->onExitTrigger.addListener([self] {
      if (self) self->ExitTrig();
    });
  }
}

// Counts enter events, so evaluate relies on each covered detector reporting once until it is
// left.
void ParkingPrecisionFinalDestination::EnterTrig() { ++hitColsCount; }

// A detector left while it was switched on but entered while it was off would count below
// zero and keep the spot from ever completing; the count stays at zero instead.
void ParkingPrecisionFinalDestination::ExitTrig() {
  if (hitColsCount > 0) --hitColsCount;
}

void ParkingPrecisionFinalDestination::enableDetectors(bool on) {
  for (const auto& d : allDetectors)
    if (d) d->ShouldInvoke = on;
}

void ParkingPrecisionFinalDestination::onTriggerEnter(engine::Collider& other) {
  if (reached || !other.compareTag("Player")) return;
  if (parkingCameraSystem) parkingCameraSystem->ShowCameraParking();
  player = &other.transform();
  controller = engine::VehiclePhysics::playerVehicle();
  if (useReverseCheck) {
    const float d =
        std::fabs(parkingYaw(other.transform().root().eulerAngles().y) - parkingYaw(transform().eulerAngles().y));
    // d is the plain difference, not the short way round, so both ends of the range mean "roughly
    // the same way". For a spot at 10 degrees, a vehicle at 350 gives 340 and is accepted, while
    // one at 170 gives 160 and is told to reverse.
    if (d < 90.0f || d > 270.0f) {
      startTimer = true;
      enableDetectors(true);
    } else {
      // Facing the wrong way leaves the timer unstarted, so checking begins only with a later
      // enter that passes this test.
      enableDetectors(false);
      if (GameControllerScript* gc = flowOf(levelManager)) gc->TellPlayerToReverse();
    }
  } else {
    startTimer = true;
    enableDetectors(true);
  }
}

void ParkingPrecisionFinalDestination::onTriggerExit(engine::Collider& other) {
  if (levelIsOver || !other.compareTag("Player")) return;
  if (parkingCameraSystem) parkingCameraSystem->HideCameraParking();
  // Stops the checks but leaves hitColsCount alone; that count falls through the detectors' own
  // exit events.
  startTimer = false;
  if (parkingLevelManager) parkingLevelManager->ClosePrecision();
}

void ParkingPrecisionFinalDestination::update() {
  if (startTimer && !reached) evaluate();
}

void ParkingPrecisionFinalDestination::evaluate() {
  engine::VehiclePhysics* v = controller.get();
  // The absolute value treats rolling backwards like rolling forwards. With the speed check on and
  // no vehicle found, this stays false and the spot cannot complete.
  checkingSpeed = !useSpeedCheck || (v && std::fabs(v->speedKmh()) < kMaxSpeedKmh);
  if (useAngleCheck) {
    // The short way round: a spot facing yaw 0 takes a vehicle at 358 degrees as 2 off.
    const float vehicleYaw = player ? player->root().eulerAngles().y : (v ? v->transform().eulerAngles().y : 0.0f);
    checkingAngle = parkingYawDifference(vehicleYaw, transform().eulerAngles().y) < kMaxAngleDegrees;
    if (!checkingAngle && parkingLevelManager) parkingLevelManager->AskForPrecision();
  } else {
    checkingAngle = true;
  }
  // With no detectors listed, 0 >= 0 holds and the other two checks decide alone.
  checkingColliders = hitColsCount >= static_cast<int>(allDetectors.size());
  if (!(checkingSpeed && checkingAngle && checkingColliders)) return;
  for (const auto& m : allDetectorsMeshes)
    if (m) m->setEnabled(false);
  // Both flags change before CompleteLevel runs, so the next update does not evaluate again and
  // schedule a second clear.
  startTimer = false;
  reached = true;
  if (parkingLevelManager) parkingLevelManager->ClosePrecision();
  if (GameControllerScript* gc = flowOf(levelManager)) gc->CloseParkingBar();
  CompleteLevel();
}

void ParkingPrecisionFinalDestination::CompleteLevel() {
  engine::Transform* car = player ? &player->root() : nullptr;
  // With no player recorded, the freeze and the showcase camera are skipped, but the level still
  // completes.
  if (player)
    if (auto* body = player->gameObject().getComponentInParent<engine::Rigidbody>()) body->setKinematic(true);
  if (stopPlayer) stopPlayer->StopPlayerKinematic(transform());
  reached = true;
  if (completeEffect) completeEffect->setActive(true);
  if (cameraPreview && car) cameraPreview->InitiateCamera(*car);
  // Keeps collisions from costing chances during the delay before LevelClear.
  if (parkingLevelManager) parkingLevelManager->waitingForLevelComplete = true;
  if (onDoneParking) onDoneParking->Raise();
  invoke("LevelClear", kClearDelaySeconds, [this] { LevelClear(); });
}

void ParkingPrecisionFinalDestination::LevelClear() {
  if (GameControllerScript* gc = flowOf(levelManager)) gc->LevelClear();
}
