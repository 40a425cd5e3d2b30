#pragma once
// A health bar for levels where the player's vehicle may be hit by traffic only a few times:
// each hit takes one point and flashes the damage picture; at zero the level fails.

#include "platform/engine.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"

class TrafficDamageController : public engine::Behaviour {
public:
  engine::Ref<engine::VehiclePhysics> bus;
  engine::Ref<engine::GameObject> healthBarHolder;
  engine::Ref<engine::GameObject> damageImage;
  engine::Ref<platform::Image> healthBar; // filled image
  float maxHealth = 4.0f;
  float currentHealth = 0.0f;
  engine::Response onLevelFailed;

  void TakeDamage();

  engine::Routine EnableDamage();
  engine::Routine ShowDamage();

protected:
  void start() override;

private:
  engine::RoutineHandle showing_;
};
