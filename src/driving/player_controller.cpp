/*
 * Does two jobs for the player's vehicle: it asks for traffic ahead at intervals that shorten with
 * speed, and it checks the signal when the vehicle enters junction triggers. update() runs the
 * timer and casts a ray to find a generator; the trigger callbacks keep isPlayerCrossing and
 * sentinel between events.
 */
#include "driving/player_controller.h"

#include "core/ui_manager.h"
#include "driving/driving_layers.h"
#include "traffic/traffic_generator.h"
#include "traffic/traffic_light_junction.h"

void PlayerController::awake() {
  instance = this;
  driving::defineDrivingLayers();
  if (!carControllerRef) carControllerRef = getComponent<engine::VehiclePhysics>();
}

void PlayerController::onDestroy() {
  // A newer controller may have taken the slot, so only its own entry is cleared.
  if (instance.get() == this) instance.reset();
}

float PlayerController::requestInterval(float speedKmh) {
  // Upper bounds are inclusive: 60 km/h waits 8 s, 80 km/h 7 s.
  if (speedKmh <= 60.0f) return 8.0f;
  if (speedKmh <= 100.0f) return 7.0f;
  if (speedKmh <= 150.0f) return 5.0f;
  if (speedKmh <= 200.0f) return 3.5f;
  return 3.0f;
}

void PlayerController::update() {
  if (!carControllerRef) return;
  timer += engine::Time::deltaTime();
  if (timer <= requestInterval(carControllerRef->speedKmh())) return;
  // Reset even if the ray finds no generator, so the next try waits a full interval.
  timer = 0.0f;
  requestTrafficAhead();
}

void PlayerController::requestTrafficAhead() {
  const engine::Transform& t = carControllerRef->transform();
  const auto hit =
      engine::Physics::raycast(t.position(), t.forward(), engine::Physics::kUnlimited,
                               engine::LayerMask::bit(driving::kWaypointsLayer), engine::TriggerHits::Collide);
  if (!hit || !hit->gameObject) return;
  auto* generator = hit->gameObject->getComponent<TrafficGenerator>();
  if (!generator) return;
  if (!generator->Player) generator->Player = carControllerRef->gameObject();
  generator->generate4CarAsTraffic();
}

bool PlayerController::routeOneGreen() const {
  const TrafficLightJunction* j = TrafficLightJunction::instance.get();
  return j && j->route1Enabled;
}

void PlayerController::showViolation(const std::string& text) {
  lastViolation_ = text;
  if (UIManager* ui = UIManager::instance.get()) ui->showViolationMessage(text);
}

void PlayerController::onTriggerEnter(engine::Collider& other) {
  // A Route1 entry sets this and leaving either route trigger clears it; entries in between are
  // ignored.
  if (sentinel) return;
  if (other.compareTag("Route1")) {
    sentinel = true;
    // The second trigger of a crossing only ends it: entering Route1, leaving it, then entering
    // Route2 checks the signal just once, at Route1.
    if (isPlayerCrossing) {
      isPlayerCrossing = false;
      return;
    }
    if (!routeOneGreen()) showViolation("Traffic Signal Violation1");
    isPlayerCrossing = true;
  } else if (other.compareTag("Route2")) {
    if (isPlayerCrossing) {
      isPlayerCrossing = false;
    } else if (routeOneGreen()) {
      showViolation("Traffic Signal Violation2");
    } else {
      isPlayerCrossing = true;
    }
  }
}

void PlayerController::onTriggerExit(engine::Collider& other) {
  if (other.compareTag("Route1") || other.compareTag("Route2")) sentinel = false;
}
