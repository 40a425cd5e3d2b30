#pragma once
// The HUD gear lever (forward / reverse), the animated gearbox display and the engine button.

#include <string>

#include "core/game_event.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

// The forward/reverse lever: value 0 forward, 1 reverse, acting through the dashboard gear control.
class GearButton : public GameEventListenerMB {
public:
  bool isForward = true;
  engine::Ref<platform::Scrollbar> scrollbar;
  engine::Ref<platform::Image> gearHandle;
  engine::Ref<engine::VehicleGearControl> button;
  // The designer-bound response run when the channel is raised.
  engine::Response response;

  void ClickButton();
  void ShowForward();
  void ShowReverse();
  void OnEventRaised() override;

protected:
  void onEnable() override;
};

// Drives the gear stick animation from the gear label and shows the manual gear controls only
// when gears are manual.
class GearboxController : public engine::Behaviour {
public:
  engine::Ref<platform::Animator> animatorController;
  engine::Ref<platform::Text> gearLabel;
  std::string oldNum;
  bool lastCheck = false;
  engine::Ref<platform::CanvasGroup> canvasGroup;

protected:
  void update() override;
};

class EngineButton : public GameEventListenerMB {
public:
  bool hasBeenPressed = false;
  engine::Response toDoIfOtherButtonPressed;
  // The designer-bound response run when the channel is raised.
  engine::Response response;

  void GetPressed() { hasBeenPressed = true; }
  void OnEventRaised() override;
};
