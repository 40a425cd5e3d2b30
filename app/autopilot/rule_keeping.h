#pragma once
// What the rules of the road ask of the autopilot where it is: the indicator for the next turn
// of its own lane (on from some metres before the turn until it is through), and what the rule
// zones around it publish: an indicator to give, lamps to switch on, a line to hold at while a
// train, a ship or traffic with the right of way passes, a stretch it must not stop in.
// Pure arithmetic on the lane and the zones' advice, so it is tested without a scene.

#include <optional>
#include <vector>

#include "app/autopilot/pursuit_controller.h"
#include "driving/rule_zone_advice.h"

namespace autopilot {

struct RuleKeepingSettings {
  float indicateAhead = 40.0f; // metres before a turn's first corner the indicator goes on
  float indicateAfter = 6.0f;  // metres past a turn's last corner it stays on
  float turnAngle = 45.0f;     // degrees of heading change that make a turn of the route
  float turnSpan = 30.0f;      // metres over which the corners of one turn may be spread
  float zoneAhead = 60.0f;     // metres ahead a zone's entry is looked for
  float lampsAhead = 25.0f;    // metres before a lamps zone the headlights go on
  float sameWay = 0.5f;        // cosine: a zone applies to travel within 60° of its direction
};

// -1 left, +1 right, 0 none: the turn of the lane the vehicle is about to take or is in.
// `segment` is the lane segment the vehicle is on.
int turnToIndicate(const std::vector<PathPoint>& line, size_t segment, const engine::Vec3& position,
                   const RuleKeepingSettings& s = {});

struct RuleView {
  int indicate = 0; // from an indicator zone ahead or around the vehicle; 0 when none
  bool headlights = false;
  // Metres along the heading from the vehicle's centre to the entry of a zone that holds now.
  std::optional<float> waitLine;
  // A no-stopping stretch ahead (its entry, metres from the vehicle's centre) or around it.
  std::optional<float> noStoppingAhead;
  bool inNoStopping = false;
  bool inNoOvertaking = false;
  bool inDoubleLine = false;
  bool forbiddenAhead = false; // a no-entry zone across the way ahead
};

RuleView readZones(const std::vector<RuleZoneAdvisors::Entry>& zones, const engine::Vec3& position,
                   const engine::Vec3& heading, const RuleKeepingSettings& s = {});

} // namespace autopilot
