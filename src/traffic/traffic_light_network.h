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

  // The crossing's phases: red = parallel red and perpendicular green, yellow = every head
  // yellow, green = parallel green and perpendicular red.
  void RedLight();
  void OrangeLight();
  void GreenLight();

  // Cycles green, yellow, red, green ..., starting at the phase randNum names (0 green,
  // 1 yellow, 2 red).
  engine::Routine waitingTime();

  // Every head dark and every stop line open. Also for a crossing switched off before it ever
  // ran (a level that starts with its signals out), whose disabling finds nothing to stop.
  void switchHeadsOff();

protected:
  void onEnable() override;
  // A crossing switched off goes dark and lets its traffic through.
  void onDisable() override;

private:
  engine::RoutineHandle cycle_;
};
