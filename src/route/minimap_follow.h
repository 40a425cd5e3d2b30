#pragma once
// Keeps the top-down minimap camera over the player vehicle, turned with it (until the career
// arrow system takes the camera over).

#include "platform/engine.h"

class MinimapFollow : public engine::Behaviour {
public:
  float height = 90.0f;

protected:
  // Looks straight down from the start, so the map is never drawn from the side.
  void awake() override;
  void lateUpdate() override;
};
