/*
 * Passes gear choices from the dashboard to a vehicle and compares its gear label on every update,
 * so shifts made elsewhere show too; the callback runs only when the text differs from
 * displayText.
 */
#include "platform/vehicle/gear_control.h"

#include "platform/vehicle/vehicle_component.h"

namespace engine {

VehiclePhysics* VehicleGearControl::target() const {
  if (VehiclePhysics* v = vehicle.get()) return v;
  return VehiclePhysics::playerVehicle();
}

void VehicleGearControl::engageGear(int index) {
  if (VehiclePhysics* v = target()) v->engageDashboardGear(index);
  refreshDisplay();
}

void VehicleGearControl::refreshDisplay() {
  VehiclePhysics* v = target();
  const std::string text = v ? v->gearLabel() : "N";
  if (text == displayText) return;
  displayText = text;
  if (onDisplayChanged) onDisplayChanged(displayText);
}

} // namespace engine
