#pragma once
// A trigger where a walking citizen stops: the first walker to arrive plays its idle pose, its
// follower stops and the designer's response runs; the trigger then switches itself off.

#include "platform/engine.h"
#include "platform/physics.h"

class WaypointAnimationStopper : public engine::Behaviour {
public:
  engine::Response toDoOnCitizenReachesBus;

  void onTriggerEnter(engine::Collider& other) override;
};
