#pragma once
// What a signal head shows, read from its lamp objects and checked against its flags, and
// heads built for the tests.

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "traffic/traffic_light_system.h"

namespace traffic_test {

// Mixed: more than one lamp lit, or the flags disagree with the lamps.
enum class Shown { Dark, Red, Yellow, Green, Mixed };

inline std::ostream& operator<<(std::ostream& os, Shown s) {
  const char* names[] = {"Dark", "Red", "Yellow", "Green", "Mixed"};
  return os << names[static_cast<int>(s)];
}

inline bool anyLit(const std::vector<engine::Ref<engine::GameObject>>& lamps) {
  for (const auto& l : lamps)
    if (l && l->activeSelf()) return true;
  return false;
}

inline Shown shown(const TrafficLightSystem& h) {
  const bool r = anyLit(h.Red), y = anyLit(h.Yellow), g = anyLit(h.Green);
  if (r != h.redLightBool || y != h.yellowLightBool || g != h.greenLightBool) return Shown::Mixed;
  const int lit = int(r) + int(y) + int(g);
  if (lit == 0) return Shown::Dark;
  if (lit > 1) return Shown::Mixed;
  return r ? Shown::Red : y ? Shown::Yellow : Shown::Green;
}

// Inactive lamps (two per colour, so every lamp of a colour must follow) under a new head.
// The head's object is built inactive and switched on once its settings are in, as a scene
// builder would.
inline TrafficLightSystem& makeHead(const std::string& name, bool controlledByNetwork, int green = 20, int yellow = 4,
                                    int red = 20) {
  engine::GameObject& g = engine::GameObject::create(name);
  g.setActive(false);
  auto& head = g.addComponent<TrafficLightSystem>();
  head.controlledByNetwork = controlledByNetwork;
  head.greenLightTime = green;
  head.yellowLightTime = yellow;
  head.redLightTime = red;
  for (auto* list : {&head.Red, &head.Yellow, &head.Green})
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& lamp = engine::GameObject::create(name + "Lamp", &g.transform());
      lamp.setActive(false);
      list->emplace_back(&lamp);
    }
  g.setActive(true);
  return head;
}

} // namespace traffic_test
