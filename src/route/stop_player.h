#pragma once
// Stops and places the player vehicle. For now it only logs; freezing and moving the vehicle
// come with the route guidance work.

#include "platform/engine.h"

class StopPlayer : public engine::Behaviour {
public:
  // Freezes the vehicle and puts it onto the pose of positionToSet.
  void StopPlayerKinematic(engine::Transform& positionToSet);
};
