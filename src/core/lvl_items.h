#pragma once
// On a level's item template: supplies the level's checkpoint chain.

#include "platform/engine.h"
#include "route/checkpoint.h"

class LvlItems : public engine::Behaviour {
public:
  engine::Ref<Checkpoint> checkpointManager;

  // Shows the level flow's HUD (bound at the end of an opening sequence).
  void enableButtons();
};
