#pragma once
// The career's waypoint-path traffic: a constant number of cars dealt in turn over a list of
// paths; a car that reaches its path's end is replaced by a new one on the same path. Absent
// on devices with less than 2100 MB of memory.

#include <vector>

#include "platform/engine.h"
#include "platform/paths.h"

class MyTrafficController : public engine::Behaviour {
public:
  static inline engine::Ref<MyTrafficController> instance;

  std::vector<engine::TemplateRef> carAiPrefabs; // each: CarAiController, CarAiIAutoGetNextPath, PathWalker
  std::vector<engine::Ref<platform::WaypointPath>> paths;
  int NoOfTrafficToGenerate = 1;
  int pathCounter = 0;

  void generateFirstTime();
  void generateNewOneAfterReachingToEnd(int pathNo);

protected:
  void awake() override;
  void start() override;

private:
  // A car from a template drawn uniformly, on path `pathNo`, under the controller.
  engine::GameObject* makeCar(int pathNo);
};
