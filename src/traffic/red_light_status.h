#pragma once
// A stop line: its box collider (a trigger) holds the waypoint-path AI cars that reach it
// while red or yellow, and green releases them.

#include <vector>

#include "platform/engine.h"

class CarAiController;

class RedLightStatus : public engine::Behaviour {
public:
  std::vector<engine::Ref<engine::GameObject>> Lights; // 0 red, 1 yellow, 2 green
  int lightGroupId = 0;                                // a setting with no behaviour
  std::vector<engine::Ref<CarAiController>> stopedVehivleList;

  void enableRed();
  void enableYellow();
  void enableGreen();
  void disableAllLights();
  void resumeAllVehicle();
  // True while the line holds cars (red or yellow).
  bool holding() const { return holding_; }

  // The trigger hook is added with the behaviour.

private:
  bool holding_ = true;
};
