#pragma once
// One signal head: red, yellow and green lamps; it cycles by itself or is switched by a
// crossing (TrafficLightNetwork).

#include <vector>

#include "platform/engine.h"

class RedLightStatus;

class TrafficLightSystem : public engine::Behaviour {
public:
  std::vector<engine::Ref<engine::GameObject>> Red, Green, Yellow;
  int redLightTime = 20, yellowLightTime = 4, greenLightTime = 20; // seconds
  bool redLightBool = false, yellowLightBool = false, greenLightBool = false;
  int randNum = 0;
  bool controlledByNetwork = false;
  // The stop line this head governs on its approach (career junctions), switched with the lamps.
  engine::Ref<RedLightStatus> stopLine;
  // Seconds the stop line stays closed after the head turns green. A crossing turns one road
  // red and the other green at the same moment, so the city's junctions give the last cars of
  // the road that just closed this long to get out of the way (0: it opens with the lamp).
  float stopLineClearSeconds = 0.0f;

  void RedLight();
  void OrangeLight();
  void GreenLight();
  // Every lamp dark, no flag set, and the stop line open: a head that is switched off.
  void switchOff();

  // The self-cycling routine: green, yellow, red, green ..., starting at the phase randNum
  // names (0 green, 1 yellow, 2 red).
  engine::Routine waitingTime();

protected:
  void onEnable() override;
  void onDisable() override;

private:
  engine::RoutineHandle cycle_;
};
