/*
 * Answers at most one refuelling request per call, trying the hold-to-fill canvas first, then the
 * emergency refill, then the refill menu.
 */
#include "app/autopilot/fuel_stop.h"

#include "driving/fuel_bar_controller.h"
#include "driving/refuel_canvas.h"

namespace autopilot {

void answerFuelStop() {
  // A hold-to-fill task: hold its button until the task is done.
  if (auto* canvas = engine::findObjectOfType<RefuelCanvas>()) {
    canvas->StartRefuel();
    return;
  }
  FuelBarController* fuel = FuelBarController::instance.get();
  if (!fuel) return;
  if (fuel->EmergencyFuelRefillCanvas && fuel->EmergencyFuelRefillCanvas->activeInHierarchy()) {
    fuel->deductServiceChargesAndShowCutScene();
    return;
  }
  // The menu can stay open across calls, so the button is pressed only while no fill runs and no
  // continueDrive call is pending.
  if (fuel->refillMenu && fuel->refillMenu->activeInHierarchy() && !fuel->fillFuelNow &&
      !fuel->isInvoking("continueDrive"))
    fuel->startRefillingByButton();
}

} // namespace autopilot
