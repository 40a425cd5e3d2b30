#pragma once
// A simple gate sequencer for levels other than the career route: the gates light one after
// the other and then the finish.

#include <memory>
#include <vector>

#include "core/game_event.h"
#include "platform/engine.h"

class CheckpointManager;

// One gate of the sequencer.
class CheckPoints : public engine::Behaviour {
public:
  std::shared_ptr<GameEventVObject> onHitCp;
  engine::Response onGateCheck;

  // Turns the gate by 180 degrees about the vertical axis.
  void FlipRot();
  void onTriggerEnter(engine::Collider& other) override;
};

class CheckpointManager : public engine::Behaviour {
public:
  std::vector<engine::Ref<CheckPoints>> checkPoints;
  engine::Ref<engine::GameObject> levelFinish;
  bool useCPs = true;

  int counter = 0;
  engine::Ref<engine::Transform> CurrentCP;

  void CheckpointHit();

protected:
  void awake() override;
};
