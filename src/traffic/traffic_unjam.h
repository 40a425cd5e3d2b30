#pragma once
// Clears a jam the cars' simple sensing cannot: cars that pause for a car in their way can end
// up waiting on each other in a ring inside a junction, or behind a car that waits for good.
// Once a second it looks at the population's cars (a bounded list, never the scene); a car
// that has not moved for `stuckSeconds` (longer than any red light holds it) is taken off the
// road and its population makes a replacement on the same path.

#include <vector>

#include "platform/engine.h"

class MyTrafficController;

class TrafficUnjam : public engine::Behaviour {
public:
  engine::Ref<MyTrafficController> controller;
  float stuckSeconds = 35.0f;
  float checkSeconds = 1.0f;

  // One look at the cars; returns how many were taken off.
  int check();
  // Cars taken off since the start: a healthy city needs none; this is the safety net.
  int removedSoFar() const { return removedSoFar_; }

protected:
  void start() override;

private:
  struct Seen {
    engine::Ref<engine::GameObject> car;
    engine::Vec3 at{0, 0, 0};
    double since = 0.0;
  };
  std::vector<Seen> seen_;
  int removedSoFar_ = 0;
};
