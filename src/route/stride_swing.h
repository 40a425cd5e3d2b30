#pragma once
// The legs of a walking figure (a pedestrian, a passenger) swing with its stride.

#include "platform/engine.h"

// Swings the legs of a walking figure with the distance its parent covers; still figures keep
// their legs together.
class StrideSwing : public engine::Behaviour {
public:
  engine::Ref<engine::Transform> leftLeg, rightLeg;
  float strideLength = 1.3f; // metres per full swing cycle
  float swingDegrees = 24.0f;

protected:
  void start() override;
  void update() override;

private:
  engine::Vec3 last_{0, 0, 0};
  float phase_ = 0;
  float amount_ = 0;
};
