#pragma once
// Small behaviours of the gameplay scene: the keyboard and controller shortcuts of the HUD,
// the minimap camera that follows the player, and the speed readout.

#include "core/game_controller_script.h"
#include "driving/brake_controls.h"
#include "driving/gear_controls.h"
#include "driving/nos_controller.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace scenes {

// Routes the driving actions (engine, lights, indicators, horn, pause) and the dialogue keys
// to the level flow controller, so every HUD control has a key and a controller button.
class GameplayShortcuts : public engine::Behaviour {
public:
  engine::Ref<GameControllerScript> controller;

protected:
  void update() override;
};

// Routes the keyboard and controller to the HUD's driving controls during play: gear up and
// down move the forward/reverse lever (with automatic gears; manual gears shift in the
// vehicle), the brake pedal drives the brake bar and brake button, cruise and nitrous press
// their buttons, and the engine key marks the engine button pressed.
class DrivingControlShortcuts : public engine::Behaviour {
public:
  engine::Ref<GameControllerScript> controller;
  engine::Ref<GearButton> gearLever;
  engine::Ref<BrakeControllerForBusSimulator> brakeBar;
  engine::Ref<BrakeButton> brakeButton;
  engine::Ref<EngineButton> engineButton;
  engine::Ref<NosController> nitrous;

protected:
  void update() override;

private:
  bool braking_ = false;
};

// The sounds of the driving feedbacks: a cry from the passengers at a hard-brake fine and a
// click when cruise control engages. Bound to the scene's feedback registry at the first frame,
// once every builder has run.
class DrivingFeedbackSounds : public engine::Behaviour {
protected:
  void start() override;
};

// Keeps the top-down minimap camera over the player vehicle, turned with it.
class MinimapFollow : public engine::Behaviour {
public:
  float height = 90.0f;

protected:
  void lateUpdate() override;
};

// Speed and gear of the player vehicle on the dashboard.
class SpeedReadout : public engine::Behaviour {
public:
  engine::Ref<platform::Text> speed;
  engine::Ref<platform::Text> gear;
  engine::Ref<platform::Image> gauge;

protected:
  void update() override;
};

} // namespace scenes
