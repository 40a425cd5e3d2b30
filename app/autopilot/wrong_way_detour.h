#pragma once
// The rule-breaking drive's short trip the wrong way: where its lane passes the mouth of a
// one-way street whose traffic comes out towards the lane (a no-entry zone beside the route),
// it turns in against the one-way for a few car lengths. Pure geometry on the lane and the
// zones' advice, so it is tested without a scene.

#include <optional>
#include <vector>

#include "app/autopilot/pursuit_controller.h"
#include "driving/rule_zone_advice.h"

namespace autopilot {

struct DetourSettings {
  float mouthMetres = 8.0f;  // the junction's middle lies this far before the zone's entry
  float nearMouth = 8.0f;    // a lane point this near the junction's middle passes the mouth
  float earliest = 20.0f;    // metres before the junction the bus still has room to turn in
  float reach = 60.0f;       // metres ahead along the lane the mouth is looked for
  float approach = 12.0f;    // metres before the junction the turn begins
  float inside = 30.0f;      // metres past the entry the trip goes at most
  float speedKmh = 15.0f;    // slow: the street's own traffic comes the other way
  float acrossCosine = 0.5f; // the lane crosses the street's mouth, not along the street
};

// The path into the first forbidden zone whose mouth the lane passes within reach ahead of
// `position` (on lane segment `segment`); none when no such mouth comes up.
std::optional<std::vector<PathPoint>> wrongWayDetour(const std::vector<RuleZoneAdvisors::Entry>& zones,
                                                     const std::vector<PathPoint>& line, size_t segment,
                                                     const engine::Vec3& position, const DetourSettings& s = {});

} // namespace autopilot
