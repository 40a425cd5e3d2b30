/*
 * Connects a held button, or a key, to the fill task being served: StartRefuelOp stores the task,
 * lends it the progress bar and adds the listeners, and EndRefuelOp empties the bar and removes
 * them.
 */
#include "driving/refuel_canvas.h"

#include "core/event_components.h"
#include "driving/fill_tank_controller.h"

void RefuelCanvas::StartRefuelOp(FillTankController& fillTankController) {
  if (controllerCanvas) controllerCanvas->setActive(true);
  currentFillTankController = fillTankController;
  fillTankController.fillImage = refuelProgressBar;
  if (auto* button = refuelButton.get()) {
    engine::Ref<RefuelCanvas> self(this);
    button->onDown.addListener([self] {
      if (self) self->StartRefuel();
    });
    button->onUp.addListener([self] {
      if (self) self->StopRefuel();
    });
  }
  onStartOp.invoke();
}

void RefuelCanvas::EndRefuelOp() {
  if (controllerCanvas) controllerCanvas->setActive(false);
  if (refuelProgressBar) refuelProgressBar->setFillAmount(0.0f);
  if (auto* button = refuelButton.get()) {
    // Listeners would otherwise stack, and the next operation's press would start filling twice.
    button->onDown.removeAllListeners();
    button->onUp.removeAllListeners();
  }
  onEndOp.invoke();
}

void RefuelCanvas::StartRefuel() {
  if (auto* task = currentFillTankController.get()) task->StartFilling();
}

void RefuelCanvas::StopRefuel() {
  if (auto* task = currentFillTankController.get()) task->EndFilling();
}

void RefuelCanvas::update() {
  if (holdKey == engine::KeyCode::None) return;
  const bool held = engine::Input::getKey(holdKey);
  // Acts only when the key changes state, so holding it starts filling once rather than every
  // frame.
  if (held == keyHeld_) return;
  keyHeld_ = held;
  if (held)
    StartRefuel();
  else
    StopRefuel();
}
