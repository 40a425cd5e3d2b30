#pragma once
// Hands an AI car's hit on the player's vehicle to the level's traffic damage. It follows the
// registered player vehicle (a spawn or a swap gives a new one) and listens to that vehicle's
// contacts: an AI car's first touch counts as one hit, a car that stays against the vehicle
// does not count again, and hits closer together than the cool-down count once.

#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class TrafficDamageController;

class TrafficHitSensor : public engine::Behaviour {
public:
  engine::Ref<TrafficDamageController> damage;
  float coolDownSeconds = 1.0f;

  // A contact of the watched vehicle with another object; true when it counted as a hit.
  bool contact(const engine::GameObject* other);
  int hits() const { return hits_; }

protected:
  void update() override;

private:
  engine::Ref<engine::VehiclePhysics> watched_;
  double lastHit_ = -1e9;
  int hits_ = 0;
};
