#pragma once
// The harbour water: a vehicle tagged "Player" that falls in is put back on the road by the
// level flow controller.

#include "platform/engine.h"
#include "platform/physics.h"

class GameControllerScript;

class waterCollision : public engine::Behaviour {
public:
  ~waterCollision() override;

  engine::Ref<GameControllerScript> gameManagerScript; // the scene's level flow when not set

  void onTriggerEnter(engine::Collider& other) override;

protected:
  void start() override;
};
