#pragma once
// The checkpoint chain of one level: the checkpoints in driving order and whether the chain
// belongs to the level being played. Passing checkpoints and the guidance come with the
// route guidance work.

#include <vector>

#include "platform/engine.h"

class Checkpoint : public engine::Behaviour {
public:
  ~Checkpoint() override;

  std::vector<engine::Ref<engine::Transform>> CPArray;
  bool isCurrentLevel = false;
};
