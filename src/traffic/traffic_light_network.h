#pragma once
// One crossing of two roads: cycles its parallel heads and switches the perpendicular heads
// to the opposite colour.

#include <vector>

#include "platform/engine.h"
#include "traffic/traffic_light_system.h"

class TrafficLightNetwork : public engine::Behaviour {
public:
  int redLightTime = 20, yellowLightTime = 4, greenLightTime = 20; // seconds
  int randNum = 0;
  std::vector<engine::Ref<TrafficLightSystem>> trafficLightsParallel, trafficLightsPerpendicular;

  void RedLight();
  void OrangeLight();
  void GreenLight();

  // The lifecycle hooks and the routine waitingTime are added with the behaviour.
};
