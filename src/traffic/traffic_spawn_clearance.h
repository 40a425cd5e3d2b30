#pragma once
// Keeps the career traffic's first cars away from where the player's vehicle starts: cars dealt
// onto waypoints near it (or on their way to the junction behind it) would run into the
// standing bus before they could see it. In the frame the population makes its first cars,
// before they set off, each such car gets a start further along its own path, clear of the
// start and of the other cars; then the behaviour switches itself off.

#include <vector>

#include "platform/engine.h"
#include "platform/paths.h"

class MyTrafficController;

class TrafficSpawnClearance : public engine::Behaviour {
public:
  engine::Ref<MyTrafficController> controller;
  engine::Vec3 keepClear{0, 0, 0};
  float radius = 60.0f;     // metres round the start kept free
  float carSpacing = 12.0f; // metres a moved car keeps from every other car

  // Moves the starts of the given cars that lie near the start; returns how many moved.
  int clearStarts(const std::vector<platform::PathWalker*>& cars) const;

protected:
  void lateUpdate() override;
};
