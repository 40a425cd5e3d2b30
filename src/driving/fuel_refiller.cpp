/*
 * Entering holds the bus and hands this pump to the fuel menu; continueDrive later releases the
 * bus and calls reSetfuelRefiller, which frees the pump after 10 seconds.
 */
#include "driving/fuel_refiller.h"

#include "driving/cruise_controller.h"
#include "driving/fuel_bar_controller.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"

void FuelRefiller::onTriggerEnter(engine::Collider& other) {
  if (myFuelGiven || !other.compareTag("Player")) return;
  // Set before the menu opens, so another collider of the bus entering the trigger, or a return
  // during the cool-down, does not open it again.
  myFuelGiven = true;
  showMarker(false);
  if (auto* cruise = CruiseController::instance.get()) cruise->disableCruiseControl();
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (auto* rb = v ? v->getComponentInParent<engine::Rigidbody>() : nullptr) rb->setKinematic(true);
  if (auto* fuel = FuelBarController::instance.get()) fuel->showFuelRefillingMenu1(*this);
}

void FuelRefiller::reSetfuelRefiller() {
  invoke("resettingFuel", kCoolDownSeconds, [this] { resettingFuel(); });
}

void FuelRefiller::resettingFuel() {
  myFuelGiven = false;
  showMarker(true);
}

void FuelRefiller::showMarker(bool on) {
  if (transform().childCount() > 0) transform().child(0)->gameObject().setActive(on);
}
