#pragma once
// On both career destinations (the glide-in one and the hold area). The level setup shows the
// one the level ends at when it places it; on the first frame that one becomes the end of the
// route (the destination the last checkpoint opens and the arrow points to) and is hidden again
// while the route still has checkpoints, so the route opens it after the last one.

#include "platform/engine.h"

class CareerArrowSystem;
class GameControllerScript;
class LevelManager;

class HiddenUntilRouteEnds : public engine::Behaviour {
public:
  engine::Ref<GameControllerScript> controller;
  engine::Ref<LevelManager> manager;
  engine::Ref<CareerArrowSystem> arrows;

protected:
  void start() override;
};
