#pragma once
// One signal head: red, yellow and green lamps; it cycles by itself or is switched by a
// crossing (TrafficLightNetwork).

#include <functional>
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
  // True while the junction is held by something its cars would stop for inside it (the
  // player's vehicle finishing a turn): the line waits past its clear time until the junction
  // is free, or at most kLongestBusyWait seconds, so a car never enters only to stop in front
  // of it and block it in.
  std::function<bool()> junctionBusy;
  static constexpr float kBusyRetrySeconds = 0.5f, kLongestBusyWait = 20.0f;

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
  void openStopLineWhenClear(double waitingSince);
  engine::RoutineHandle cycle_;
};
