/*
 * Toggles a flag from the button and, each frame, applies throttle while the car is no faster than
 * the speed stored at switch-on.
 */
#include "driving/cruise_controller.h"

#include "platform/vehicle_physics.h"
#include "route/mm_all_feedbacks_manager.h"

void CruiseController::awake() { instance = this; }

void CruiseController::disableCruiseControl() {
  applyCruise = false;
  if (mydt) mydt->pause();
  if (myImage) myImage->color = restColor;
}

void CruiseController::setCruise() {
  if (applyCruise) {
    disableCruiseControl();
    return;
  }
  engine::VehiclePhysics* car = engine::VehiclePhysics::playerVehicle();
  if (!car || car->speedKmh() <= kMinimumSpeed) return;
  applyCruise = true;
  speedToSet = car->speedKmh();
  if (mydt) mydt->restart();
  if (auto* feedbacks = MMAllFeedBacksManager::instance.get()) feedbacks->YellowFeedback.play();
}

void CruiseController::update() {
  engine::VehiclePhysics* car = engine::VehiclePhysics::playerVehicle();
  if (!car) return;
  // Switching on needs more than 15 km/h, but cruise ends only below 15, so slowing to exactly 15
  // keeps it on.
  if (applyCruise && car->speedKmh() < kMinimumSpeed) disableCruiseControl();
  car->permanentThrottle = applyCruise && car->speedKmh() <= speedToSet;
}
