/*
 * Tracks hits in a car park and mirrors the remaining chances in a text and in the green bar of
 * the rules panel. InititateMode opens the count and sets both displays to full; GotHit then takes
 * one chance per new collider, spawns a marker and schedules LevelFailed when none are left.
 * DriveUp and DriveDown are independent of the counting and switch the ramp prompt.
 */
#include "modes/parking_mode_controller.h"

#include "core/game_controller_script.h"
#include "driving/traffic_rules_start_engine_seat_belt.h"
#include "modes/parking_level_manager.h"
#include "platform/physics.h"
#include "platform/tween.h"

void ParkingModeController::showChances() {
  if (chancesText) chancesText->setText(parkingChancesText(totalHits, hitsCount));
}

void ParkingModeController::setGreen(float value) {
  // The panel is optional: without it the bar is skipped and the text alone shows the chances.
  if (!trafficRulesStartEngineSeat) return;
  if (auto& green = trafficRulesStartEngineSeat->_redGreenBarReward[1]) green->setValue(value);
}

void ParkingModeController::InititateMode() {
  isParkingMode = true;
  if (parkingCanvas) parkingCanvas->setActive(true);
  showChances();
  setGreen(1.0f);
  // Listeners run once the text and bar show their starting values, but before the chase camera's
  // orbit reset is turned off.
  onParkingLevelStarted.invoke();
  if (chaseCamera) chaseCamera->useOrbitReset = false;
}

engine::GameObject* ParkingModeController::spawnMarker(const engine::Vec3& at) {
  if (!collisionObject) return nullptr;
  // The marker starts with the chase camera's rotation, then turns towards mainCamera, or the
  // engine's main camera if none is assigned.
  const engine::Quat facing = chaseCamera ? chaseCamera->transform().rotation() : engine::Quat(1, 0, 0, 0);
  engine::GameObject& marker = engine::instantiate(*collisionObject, at + engine::Vec3(0, kMarkerRise, 0), facing);
  engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
  if (cam) platform::Tweener::lookAt(marker.transform(), cam->transform().position(), kMarkerTurnSeconds);
  return &marker;
}

void ParkingModeController::GotHit(const engine::Collision& collision) {
  engine::Collider* other = collision.collider;
  if (!isParkingMode || waitingForLevelComplete || !other) return;
  // This test comes before the marker and the count, so a repeated contact with the same collider
  // has no effect at all.
  for (const auto& c : hitsColliders)
    if (c.get() == other) return;
  spawnMarker(collision.contacts.empty() ? other->transform().position() : collision.contacts[0].point);
  // With 5 chances, the second hit makes the text read 3/5 and sets the bar to 1 - 2/5 = 0.6.
  ++hitsCount;
  showChances();
  // A total of zero leaves no bar to fill: it reads empty.
  setGreen(totalHits > 0 ? 1.0f - static_cast<float>(hitsCount) / static_cast<float>(totalHits) : 0.0f);
  // Further hits can arrive while the failure is pending; isInvoking keeps them from scheduling it
  // again.
  if (hitsCount >= totalHits && !isInvoking("LevelFailed"))
    invoke("LevelFailed", kFailDelaySeconds, [this] { LevelFailed(); });
  hitsColliders.emplace_back(other);
  MakeAnimatedSequence(other->gameObject());
  // Raised last, so listeners see the updated count, bar and hitsColliders.
  onHitResponse.invoke();
}

void ParkingModeController::MakeAnimatedSequence(engine::GameObject& hitObject) {
  if (auto* r = hitObject.getComponent<platform::MeshRenderer>(); r && onHitMaterial) r->setMaterial(onHitMaterial);
}

void ParkingModeController::LevelFailed() {
  GameControllerScript* gc = gameController ? gameController.get() : GameControllerScript::instance.get();
  if (gc) gc->LevelFailed();
}

// Each prompt sets both arrows, so the two calls can follow each other in any order without
// leaving the opposite arrow on.
void ParkingModeController::DriveUp() {
  if (DriveYAxis) DriveYAxis->setActive(true);
  if (DriveYAxisText) DriveYAxisText->setText("Drive Upstairs");
  if (DriveUpArrow) DriveUpArrow->setActive(true);
  if (DriveDownArrow) DriveDownArrow->setActive(false);
}

void ParkingModeController::DriveDown() {
  if (DriveYAxis) DriveYAxis->setActive(true);
  if (DriveYAxisText) DriveYAxisText->setText("Drive Downstairs");
  if (DriveDownArrow) DriveDownArrow->setActive(true);
  if (DriveUpArrow) DriveUpArrow->setActive(false);
}
