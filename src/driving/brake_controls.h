#pragma once
// The brake button, the brake bar that fines a hard brake with passengers aboard, and the
// on-screen pedal pointer handler.

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class BrakeButton : public engine::Behaviour {
public:
  engine::Ref<engine::Rigidbody> carBody;
  engine::Ref<engine::VehiclePhysics> carCont;
  bool hasBeenPressed = false;

  void StartBrake();
  void EndBrake() { hasBeenPressed = false; }
};

class BrakeControllerForBusSimulator : public engine::Behaviour {
public:
  static constexpr int kHardBrakeFine = 200;
  static constexpr float kFineBarLevel = 0.72f;
  static constexpr float kMinimumSpeed = 5.0f; // km/h

  bool applyBrakes = false;
  bool fineGiven = false;
  engine::Ref<platform::Slider> brakeBarSlider;

  void brakePressing() { applyBrakes = true; }
  void brakeNotPressing();
  void enableBackFineChecker() { fineGiven = false; }

protected:
  void update() override;

private:
  void tweenBar(float to, float duration);
};

// The pedal pointer handler: pressing gives gas, releasing brakes.
class SteeringController : public platform::Selectable {
public:
  float brakeInput = 0.0f;
  float gasInput = 0.0f;
  // Stands for the vibration component's touch-released-or-brake haptic.
  engine::Response hapticFeedback;

  void pointerDown(engine::Vec2 p) override;
  void pointerUp(engine::Vec2 p, bool inside) override;
};
