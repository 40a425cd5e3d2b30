#pragma once
// A water trigger that puts the player vehicle back on the road. For now it only holds the
// level flow controller given by the level manager; the trigger comes with the player vehicle
// triggers work.

#include "platform/engine.h"

class GameControllerScript;

class waterCollision : public engine::Behaviour {
public:
  ~waterCollision() override;

  engine::Ref<GameControllerScript> gameManagerScript;
};
