#pragma once
// The brake pedal of the keyboard and controller on the HUD during play: while it is held the
// brake bar fills and the brake button is down. (The other driving controls' keys sit in the
// HUD's action table beside their buttons.)

#include "core/game_controller_script.h"
#include "driving/brake_controls.h"
#include "platform/engine.h"

class DrivingControlShortcuts : public engine::Behaviour {
public:
  engine::Ref<GameControllerScript> controller;
  engine::Ref<BrakeControllerForBusSimulator> brakeBar;
  engine::Ref<BrakeButton> brakeButton;

protected:
  void update() override;

private:
  bool braking_ = false;
};
