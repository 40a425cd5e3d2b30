#pragma once
// A traffic signal at the roadside: a pole with an arm reaching over the lanes, a housing with
// three lamps (red on top, yellow, green) under visors, facing the traffic that drives towards
// it. Every lamp has a dark lens that always shows and a glowing lens in front of it that the
// head's TrafficLightSystem switches (its Red, Yellow and Green lists).

#include <string>

#include "platform/engine.h"

class TrafficLightSystem;

namespace scenes {

struct SignalHeadPlacement {
  engine::Vec3 position{0, 0, 0}; // the foot of the pole, in the parent's space
  float yawDegrees = 0;           // the direction the traffic it shows to drives in
  // Sideways reach of the arm from the pole to the housing, along the head's local X (negative
  // to the traffic's left); 0 mounts the housing on top of a short post.
  float armReach = 0;
  bool controlledByNetwork = false; // a crossing switches it instead of its own cycle
};

// The head's object (named `name`) under parent, carrying its TrafficLightSystem, all lamps dark.
TrafficLightSystem& buildSignalHead(engine::Transform& parent, const std::string& name,
                                    const SignalHeadPlacement& placement);

} // namespace scenes
