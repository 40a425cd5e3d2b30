#pragma once
// Stops, freezes and places the registered player vehicle.

#include "platform/engine.h"

class StopPlayer : public engine::Behaviour {
public:
  void StopPlayerVelocity();
  // The velocity fades to zero over timeToStop seconds.
  void StopPlayerVelocityInTime(float timeToStop);
  // Kinematic now, "NonKinematic" after delay seconds.
  void StopPlayerKinematic(float delay);
  // Kinematic, moved and turned onto positionToSet over 1 s, free again after 2 s.
  void StopPlayerKinematic(engine::Transform& positionToSet);
  // As above without control, and it stays so.
  void StopPlayerStayKinematic(engine::Transform& positionToSet);
  void NonKinematic();
};
