#pragma once
// The rule zones of content/world/rule_zones.json placed in the gameplay scene: each zone, with
// its signs and road markings, under the elements of every level it is judged on (so it opens
// and closes with the level and publishes its advice only then), the indicator zones before
// the turns of every bus route, and the tunnels as lasting parts of the world.

#include <string>
#include <vector>

#include "content/level_records.h"
#include "content/road_network.h"
#include "core/level.h"
#include "driving/rule_zones/rule_zone.h"
#include "driving/rule_zones/rule_zone_records.h"

namespace scenes {

// One zone (with its signs and markings) under `parent`.
RuleZone& buildRuleZone(engine::Transform& parent, const rule_zones::RuleZoneRecord& record);

// Checks the file's zones against the levels and places them; ContentError names the file,
// the record and the field of anything wrong.
std::vector<engine::Ref<RuleZone>> placeRuleZones(const rule_zones::RuleZoneFile& zones, const content::LevelList& list,
                                                  const content::RoadNetwork& net,
                                                  const std::vector<engine::Ref<Level>>& levels,
                                                  const std::string& file);

} // namespace scenes
