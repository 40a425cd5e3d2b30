#pragma once
// Switches crossings off for a mission or scene: by index into allLights, one at a time or
// as a comma-separated list.

#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "traffic/traffic_light_network.h"

class TrafficLightController : public engine::Behaviour {
public:
  std::vector<engine::Ref<TrafficLightNetwork>> allLights;

  // "0,2" switches off crossings 0 and 2. Spaces around a piece are allowed; an empty,
  // non-numeric or out-of-range piece is skipped with a warning naming it, and the other
  // pieces still apply.
  void CloseLights(std::string_view lightToClose);
  void CloseLights(int lightToClose);
};
