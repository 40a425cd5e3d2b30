#include "app/autopilot/fuel_stop.h"

#include "driving/fuel_bar_controller.h"

namespace autopilot {

void answerFuelStop() {
  FuelBarController* fuel = FuelBarController::instance.get();
  if (!fuel) return;
  if (fuel->EmergencyFuelRefillCanvas && fuel->EmergencyFuelRefillCanvas->activeInHierarchy()) {
    fuel->deductServiceChargesAndShowCutScene();
    return;
  }
  if (fuel->refillMenu && fuel->refillMenu->activeInHierarchy() && !fuel->fillFuelNow &&
      !fuel->isInvoking("continueDrive"))
    fuel->startRefillingByButton();
}

} // namespace autopilot
