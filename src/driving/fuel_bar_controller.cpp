#include "driving/fuel_bar_controller.h"

void FuelBarController::awake() { instance = this; }

void FuelBarController::setFuelAtStart(float val) {
  engine::Log::debug("FuelBarController.setFuelAtStart: " + std::to_string(val));
}
