/*
 * Copies the colour flags of the remembered signal head onto the HUD lamps. ToggleLights() picks
 * the head and shows the panel, then update() turns the flags into a lamp number for
 * lightsOnOff(). A head with no flag set leaves the lamps as they last were.
 */
#include "traffic/traffic_light_ui.h"

#include <string>

#include "traffic/traffic_light_system.h"

void TrafficLightUI::ToggleLights(bool on, TrafficLightSystem* trafficLight) {
  trafficLightSystem = trafficLight;
  showThis = on;
  if (trafficLightUIPanel) trafficLightUIPanel->setActive(on);
}

void TrafficLightUI::lightsOnOff(int num) {
  if (num < 0 || num > 2) {
    engine::Log::warning("TrafficLightUI: lamp " + std::to_string(num) + " is not 0 (red), 1 (yellow) or 2 (green)");
    return;
  }
  const engine::Ref<engine::GameObject>* lamps[] = {&redLight, &yellowLight, &greenLight};
  for (int i = 0; i < 3; ++i)
    if (*lamps[i]) (*lamps[i])->setActive(i == num);
}

void TrafficLightUI::update() {
  if (!showThis) return;
  const TrafficLightSystem* head = trafficLightSystem.get();
  if (!head) return;
  if (head->redLightBool)
    lightsOnOff(0);
  else if (head->yellowLightBool)
    lightsOnOff(1);
  else if (head->greenLightBool)
    lightsOnOff(2);
}
