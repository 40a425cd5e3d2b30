#pragma once
// The career route of one level: its checkpoints in driving order. Only the current target is
// active; reaching it advances the route, and after the last one the level's destination opens.

#include <vector>

#include "platform/engine.h"

class CareerArrowSystem;
class LevelManager;

class Checkpoint : public engine::Behaviour {
public:
  ~Checkpoint() override;

  std::vector<engine::Ref<engine::Transform>> CPArray;
  bool isCurrentLevel = false;

  // Run-time.
  int CPIndex = 0;
  engine::Ref<engine::Transform> targetCheckpoint;
  engine::Ref<LevelManager> levelController;
  engine::Ref<CareerArrowSystem> careerArrowSystem;

  // Advances the route (called by the checkpoint reached).
  void ChangeCheckpoint();

protected:
  void start() override;
};

// One checkpoint's trigger volume, a child of its Checkpoint.
class CheckpointObject : public engine::Behaviour {
public:
  int speedLimit = 40; // km/h from here on
  bool PlayMMFeedBackEffect = false;
  bool useEvent = false;
  engine::Response OnPlayerEnter;

  void onTriggerEnter(engine::Collider& other) override;
};
