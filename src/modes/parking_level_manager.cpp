/*
 * Counts the colliders the vehicle hits against a fixed allowance and fails the level when it is
 * used up. GotHit does the central work: it filters the collision, records it in hitCols,
 * refreshes the text, schedules LevelFailed and has the obstacle marked. InititateMode must run
 * first, because isParkingMode gates both the counting and the canvas. Once a destination sets
 * waitingForLevelComplete, further hits are dropped.
 */
#include "modes/parking_level_manager.h"

#include "core/game_controller_script.h"
#include "modes/parking_camera_system.h"
#include "platform/physics.h"
#include "platform/tween.h"

std::string parkingChancesText(int totalHits, int hitsCount) {
  return std::to_string(totalHits - hitsCount) + "/" + std::to_string(totalHits);
}

void ParkingLevelManager::InititateMode() {
  if (cameraSystem) cameraSystem->InititateCameraSystem();
  isParkingMode = true;
  if (chancesGO) chancesGO->setActive(true);
  showChances();
  for (const auto& o : toCloseOnParking)
    if (o) o->setActive(false);
}

void ParkingLevelManager::ShowHideParkingCanvas(bool on) {
  if (parkingCanvas) parkingCanvas->setActive(on && isParkingMode);
}

// Compares addresses, so the unit that counts once is the collider, not its game object or its
// name.
bool ParkingLevelManager::counted(const engine::Collider& c) const {
  for (const auto& h : hitCols)
    if (h.get() == &c) return true;
  return false;
}

bool ParkingLevelManager::ignored(const engine::Collider& c) const {
  for (const auto& h : toIgnore)
    if (h.get() == &c) return true;
  return false;
}

void ParkingLevelManager::showChances() {
  if (chancesText) chancesText->setText(parkingChancesText(totalHits, hitsCount));
}

void ParkingLevelManager::GotHit(const engine::Collision& collision) {
  engine::Collider* other = collision.collider;
  if (!isParkingMode || !other || waitingForLevelComplete || counted(*other) || ignored(*other)) return;
  // Recording the collider is what makes counted() reject its next contact; without it, scraping
  // along one wall could use several chances.
  hitCols.emplace_back(other);
  ++hitsCount;
  showChances();
  engine::Log::info("Parking: hit " + other->gameObject().name() + ", chances " +
                    parkingChancesText(totalHits, hitsCount));
  // One failure per level: hits in the second before it still count and show.
  if (hitsCount >= totalHits && !isInvoking("LevelFailed"))
    invoke("LevelFailed", kFailDelaySeconds, [this] { LevelFailed(); });
  engine::GameObject& hitObject = other->gameObject();
  // The hit has been counted by now. An object without a mesh renderer still costs a chance but
  // gets no material change and no marker.
  if (hitObject.getComponent<platform::MeshRenderer>()) {
    // A collision may carry no contact points; the marker then goes above the collider's own
    // position.
    const engine::Vec3 point = collision.contacts.empty() ? other->transform().position() : collision.contacts[0].point;
    MakeAnimatedSequence(hitObject, point);
  }
  if (onHitObjectEvent) onHitObjectEvent->Raise();
}

void ParkingLevelManager::MakeAnimatedSequence(engine::GameObject& hitObject, const engine::Vec3& contactPoint) {
  if (auto* r = hitObject.getComponent<platform::MeshRenderer>(); r && onHitMaterial) r->setMaterial(onHitMaterial);
  // The material has already changed here, so a level without a marker template still shows which
  // obstacle was hit.
  if (!collisionObject) return;
  engine::GameObject& marker = engine::instantiate(*collisionObject, contactPoint + engine::Vec3(0, kMarkerRise, 0),
                                                   hitObject.transform().rotation());
  markers_.emplace_back(&marker);
  engine::Camera* cam = mainCamera ? mainCamera.get() : engine::Camera::main();
  if (cam) platform::Tweener::lookAt(marker.transform(), cam->transform().position(), kMarkerTurnSeconds);
  // The 2-second wait outlasts the 1-second turn, so the shake starts with the marker already
  // facing the camera and ends about 4 seconds after the hit.
  platform::Tweener::sequence(&marker.transform())
      .appendInterval(kMarkerShakeDelay)
      .append(platform::Tweener::shakeScale(marker.transform(), kMarkerShakeSeconds, 1.0f, 10, 45.0f, true));
}

void ParkingLevelManager::LevelFailed() {
  // The assigned controller takes precedence over the global instance; with neither, the failure
  // goes nowhere.
  GameControllerScript* gc = gameController ? gameController.get() : GameControllerScript::instance.get();
  if (gc) gc->LevelFailed();
}

void ParkingLevelManager::AskForPrecision() {
  // The precision destination calls this on every update while the angle is off, so the activeSelf
  // test avoids activating the prompt again each frame.
  if (precisionParking && !precisionParking->activeSelf()) precisionParking->setActive(true);
}

void ParkingLevelManager::ClosePrecision() {
  if (precisionParking) precisionParking->setActive(false);
}
