#pragma once
// The endless drive's crossing of two routes: four stop lines, 1 and 2 on route 1, 3 and 4
// on route 2; the routes take turns at green.

#include "platform/engine.h"

class TrafficLightJunction : public engine::Behaviour {
public:
  static inline engine::Ref<TrafficLightJunction> instance;

  engine::Ref<engine::GameObject> TrafficLight1, TrafficLight2, TrafficLight3, TrafficLight4;
  float TimeForSignalToRemainGreenInSeconds = 15.0f;
  bool route1Enabled = false;

  void allowTrafficRoute1();
  void allowTrafficRoute2();

  // The lifecycle hooks and the routines route1/route2 are added with the behaviour.
};
