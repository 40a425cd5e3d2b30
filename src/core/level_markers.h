#pragma once
// Small components a level carries: the spawn point marker and the finish flag of a parking or
// stunt level.

#include "platform/engine.h"

// Marks a vehicle spawn point; it has no data or behaviour.
class InstantiationPoint : public engine::Behaviour {
public:
  ~InstantiationPoint() override;
};

class LevelFinish : public engine::Behaviour {
public:
  ~LevelFinish() override;

  bool levelIsNowComplete = false;
};
