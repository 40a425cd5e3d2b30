#pragma once
// The rule zones of the career routes (content/world/rule_zones.json): each record names its
// kind, the levels it is judged on and the stretch of road it covers, from its entry along its
// yaw. The indicator zones before the junction turns of every bus route are derived from the
// routes with the file's "turnIndicators" settings. Every error names the file, the record and
// the field.

#include <array>
#include <string>
#include <vector>

#include "content/level_records.h"
#include "content/road_network.h"
#include "driving/rule_zone_advice.h"

namespace rule_zones {

struct RuleZoneRecord {
  std::string id;
  RuleZoneKind kind = RuleZoneKind::GiveWay;
  std::vector<int> levels;
  std::array<float, 3> position{0, 0, 0}; // the entry: where the rule starts (a give-way line)
  float yaw = 0;                          // degrees: the travel direction the rule applies to
  float length = 40;                      // metres from the entry
  float halfWidth = 5;                    // metres either side of the line through the entry
  int indicate = 0;                       // indicator zones: -1 left, +1 right
  // Give way: the point of the road with the right of way that is watched for cars.
  std::array<float, 3> watch{0, 0, 0};
  float watchRadius = 0;
  bool tunnel = false; // headlights: the stretch is built as a tunnel
  std::string where;   // "zones[3]", for messages after reading
};

// Indicator zones end `until` metres before a junction turn and start `before` metres before it.
struct TurnIndicatorSettings {
  bool enabled = false;
  float before = 40;
  float until = 8;
  float halfWidth = 4;
};

struct RuleZoneFile {
  std::vector<RuleZoneRecord> zones;
  TurnIndicatorSettings turnIndicators;
};

RuleZoneFile loadRuleZones(const std::string& path);
// The same from JSON text already read (named `file` in errors).
RuleZoneFile parseRuleZones(const std::string& text, const std::string& file);

// The kinds of vehicle a level is driven with; the road rules apply to all but the boats.
enum class LevelKind { Bus, FireTruck, OldTruck, Boat };
LevelKind levelKind(const content::LevelRecord& level);

// Every zone's levels exist, are driven on roads, and pass the zone's entry on their route.
void checkRuleZones(const RuleZoneFile& zones, const content::LevelList& list, const content::RoadNetwork& net,
                    const std::string& file);

// One indicator zone before every junction turn of every bus level's route.
std::vector<RuleZoneRecord> turnIndicatorZones(const TurnIndicatorSettings& settings, const content::LevelList& list,
                                               const content::RoadNetwork& net);

// The flat unit travel direction of a yaw in degrees (0 along +z, 90 along +x).
engine::Vec3 yawDirection(float yawDegrees);
RuleZoneAdvice adviceOf(const RuleZoneRecord& record);

} // namespace rule_zones
