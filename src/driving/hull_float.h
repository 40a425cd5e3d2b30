#pragma once
// Keeps a boat's drawn hull on the water: when the vehicle rides lower than its waterline
// allows (its floats sit on the basin floor), the hull object is lifted until the waterline
// meets the surface; a boat riding at the surface is drawn where it is.

#include "platform/engine.h"

class HullFloat : public engine::Behaviour {
public:
  engine::Ref<engine::Transform> hull; // lifted along the boat's up
  float waterLevel = 0.0f;             // height of the surface
  float waterline = 0.7f;              // above the boat's origin
  float maxLift = 8.0f;

  float lift() const { return lift_; }

protected:
  void update() override;

private:
  float lift_ = 0;
};
