#pragma once
// What a signal head shows, read from its lamp objects and checked against its flags, and
// the heads and stop lines built for the tests.

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "traffic/red_light_status.h"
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

// A stop line across a road along +Z at `at`: a trigger box starting at the line, 1 m deep,
// with three lamp objects (red, yellow, green).
inline RedLightStatus& makeStopLine(const std::string& name, engine::Vec3 at, float width = 8.0f) {
  engine::GameObject& g = engine::GameObject::create(name);
  g.transform().setPosition(at);
  auto& box = g.addComponent<engine::BoxCollider>(engine::Vec3{width, 3, 1});
  box.setCenter({0, 1.5f, 0.5f});
  box.setTrigger(true);
  auto& status = g.addComponent<RedLightStatus>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& lamp = engine::GameObject::create(name + "Lamp", &g.transform());
    lamp.setActive(false);
    status.Lights.emplace_back(&lamp);
  }
  return status;
}

} // namespace traffic_test
