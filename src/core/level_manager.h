#pragma once
// The gameplay scene's holder of the spawn point, the final destination and the water
// triggers.

#include <vector>

#include "platform/engine.h"

class GameControllerScript;
class waterCollision;

class LevelManager : public engine::Behaviour {
public:
  static inline engine::Ref<LevelManager> instance;

  engine::Ref<engine::Transform> instPoint; // replaced by the chosen level's spawn point
  // The destination object of the career (its component comes with the destination work).
  engine::Ref<engine::GameObject> finalDestination;
  std::vector<engine::Ref<waterCollision>> waterCollisions;
  engine::Ref<GameControllerScript> gameController;

protected:
  void awake() override;
  void start() override;
};
