#pragma once
// The crossings of content/world/crossings.json placed in the gameplay scene: each one under the
// elements of every level it lists, so it is there (and closes) only in those levels. A level
// that is not in the list, or whose route does not drive over the crossing's road, fails with
// the file and the crossing.

#include <string>
#include <vector>

#include "content/crossings.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "core/level.h"
#include "driving/crossings/crossing_zone.h"

namespace scenes {

// The road of the network under the crossing on the level's route, or nullptr.
const content::Road* crossingRoadOnRoute(const content::CrossingRecord& crossing, const content::LevelRecord& level,
                                         const content::RoadNetwork& net);

std::vector<engine::Ref<CrossingZone>> placeCrossings(const std::vector<content::CrossingRecord>& crossings,
                                                      const std::vector<engine::Ref<Level>>& levels,
                                                      const content::LevelList& list, const content::RoadNetwork& net,
                                                      const std::string& file);

} // namespace scenes
