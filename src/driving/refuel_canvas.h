#pragma once
// The panel of the hold-to-fill task: a button held to fill and a progress bar. It serves one
// task at a time: the task starts the operation and the canvas hands it the bar to fill.

#include "platform/engine.h"
#include "platform/ui.h"

class EventTriggButton;
class FillTankController;

class RefuelCanvas : public engine::Behaviour {
public:
  engine::Ref<EventTriggButton> refuelButton;
  engine::Ref<platform::Image> refuelProgressBar;
  engine::Ref<engine::GameObject> controllerCanvas;
  engine::Ref<FillTankController> currentFillTankController;
  engine::Response onStartOp;
  engine::Response onEndOp;
  // A key that works the button too while the panel is open (held to fill).
  engine::KeyCode holdKey = engine::KeyCode::None;

  void StartRefuelOp(FillTankController& fillTankController);
  void EndRefuelOp();
  // The button's press and release.
  void StartRefuel();
  void StopRefuel();

protected:
  void update() override;
  void onDisable() override { keyHeld_ = false; }

private:
  bool keyHeld_ = false;
};
