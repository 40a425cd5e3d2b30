#pragma once
// Volumes that push the player's vehicle: AddForceToCar gives a vehicle entering its trigger a
// set force (a ramp's kick, a gust); ForcePushCar throws a vehicle that hits it straight away
// from its centre (a bumper block).

#include "platform/engine.h"
#include "platform/physics.h"

class AddForceToCar : public engine::Behaviour {
public:
  engine::Vec3 forceApplied{0, 0, 0};

  void onTriggerEnter(engine::Collider& other) override;
};

class ForcePushCar : public engine::Behaviour {
public:
  float magnitude = 3000000.0f;

  void onCollisionEnter(const engine::Collision& collision) override;
};
