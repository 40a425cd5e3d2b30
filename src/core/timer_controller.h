#pragma once
// A stand-alone countdown object: shows mm:ss, and when the time is up hides the car, shows an
// explosion and, 2.5 s of real time later, runs onTimeUp. A waypoint follower entering its
// trigger volume runs onTimeUp at once and stops.

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

class TimerController : public engine::Behaviour {
public:
  float timeRemaining = 0.0f; // seconds
  engine::Ref<platform::Text> text;
  engine::Ref<engine::GameObject> timeLimitHolder;
  engine::Ref<engine::GameObject> carRenderer;
  engine::Ref<engine::GameObject> explosion;
  engine::Response onTimeUp;

  bool alreadyCompleted = false; // run-time

  void onTriggerEnter(engine::Collider& other) override;

protected:
  void start() override;
  void update() override;

private:
  engine::Routine timeUpAfterExplosion();
};
