#pragma once
// A signalised junction of the city: one crossing (TrafficLightNetwork) that drives a signal
// head per approach, each head with the stop line it governs (a trigger across the approach's
// lanes on the stop-line layer, holding AI cars at red and yellow) and a painted line on the
// road. The two roads that cross take turns: group 0 is the crossing's parallel heads, group 1
// its perpendicular ones.

#include <string>
#include <vector>

#include "content/traffic_lanes.h"
#include "platform/engine.h"

class RedLightStatus;
class TrafficLightNetwork;
class TrafficLightSystem;

namespace scenes {

struct SignalisedApproach {
  engine::Ref<TrafficLightSystem> head;
  engine::Ref<RedLightStatus> stopLine;
  engine::Ref<engine::GameObject> marking;
  int group = 0;
};

struct SignalisedJunction {
  engine::Ref<engine::GameObject> root;
  // On a child of its own, so switching the crossing off leaves the heads standing (dark).
  engine::Ref<TrafficLightNetwork> network;
  std::vector<SignalisedApproach> approaches; // in the order of the junction's approaches
};

// Builds the junction under parent; positions are in the parent's space. An approach of a
// group other than 0 or 1 is left out with an error naming the junction.
SignalisedJunction buildSignalisedJunction(engine::Transform& parent, const content::SignalJunction& junction);

} // namespace scenes
