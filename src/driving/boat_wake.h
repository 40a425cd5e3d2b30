#pragma once
// A boat's wake: the foam spray at the stern and the V of foam trailing behind it follow the
// boat's speed, nothing at rest and full length at cruising speed.

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"

class BoatWake : public engine::Behaviour {
public:
  engine::Ref<engine::VehiclePhysics> boat;
  engine::Ref<platform::ParticleSystem> spray;
  engine::Ref<engine::Transform> trail; // a trail one metre long, scaled to length
  float restKmh = 2.0f;                 // below this the boat is drifting
  float fullSpeedKmh = 30.0f;
  float fullLength = 14.0f;   // metres of trail at full speed
  float fullEmission = 70.0f; // spray particles per second at full speed

  // 0 at rest .. 1 at full speed, as drawn now.
  float strength() const { return strength_; }

protected:
  void update() override;

private:
  float strength_ = 0;
};
