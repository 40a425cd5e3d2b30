#pragma once
// The distance counter of a level. For now it only logs when recording is toggled; measuring
// comes with the route guidance work.

#include "platform/engine.h"

class DistanceCalculator : public engine::Behaviour {
public:
  static inline engine::Ref<DistanceCalculator> instance;

  // Starts recording from the player vehicle's current position.
  void ToggleRecord();

protected:
  void awake() override;
};
