#pragma once
// The guidance pointers: a pointer turns towards its target on the horizontal plane and keeps
// its rotation once within furthestDist (a squared distance) of it. Its mesh hides while the
// player vehicle reverses.

#include "platform/engine.h"

class PointerBase : public engine::Behaviour {
public:
  engine::Ref<engine::Transform> Target;
  bool smooth = true;
  float damping = 6.0f;
  int furthestDist = 50; // compared with the squared distance
  // The mesh shown or hidden by CheckPlayerDirection (the pointer's own object when empty).
  engine::Ref<engine::GameObject> mesh;

  void ChangeTarget(engine::Transform& t) { Target = t; }
  void CheckPlayerDirection();

protected:
  void update() override;
};

// The career arrow above the bus.
class ArrowLookAt : public PointerBase {
protected:
  void start() override;
};

// The pointer to the destination used by other kinds of levels.
class lookAtDest : public PointerBase {
protected:
  void start() override;
};
