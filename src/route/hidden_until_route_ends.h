#pragma once
// Keeps the career destination out of sight while the route still has checkpoints to pass.
// The level setup shows the destination when it places it; on the first frame this hides it
// again when the level is a career level whose route has not begun, so the route opens it
// after the last checkpoint.

#include "platform/engine.h"

class GameControllerScript;

class HiddenUntilRouteEnds : public engine::Behaviour {
public:
  engine::Ref<GameControllerScript> controller;

protected:
  void start() override;
};
