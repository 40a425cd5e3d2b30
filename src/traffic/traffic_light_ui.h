#pragma once
// A HUD panel that mirrors one signal head: exactly one of its three lamps lit, following the
// head every frame while shown.

#include "platform/engine.h"

class TrafficLightSystem;

class TrafficLightUI : public engine::Behaviour {
public:
  engine::Ref<engine::GameObject> trafficLightUIPanel, redLight, yellowLight, greenLight;
  engine::Ref<TrafficLightSystem> trafficLightSystem;
  bool showThis = false;
  // The gameplay HUD's mirror, for the scene that knows the heads (the city traffic) to find.
  static inline engine::Ref<TrafficLightUI> hud;

  // Remembers the head and shows (or hides) the panel.
  void ToggleLights(bool on, TrafficLightSystem* trafficLight);
  // Lights the panel's red (0), yellow (1) or green (2) object alone; any other number is
  // logged and changes nothing.
  void lightsOnOff(int num);

protected:
  void update() override;
};
