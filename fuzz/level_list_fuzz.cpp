// The level list loader and its routes checked against the shipped roads, then each accepted
// level's route laid along them.
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/route_path.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const content::RoadNetwork roads = content::loadRoadNetwork(fuzz::contentDir() + "/world/roads.json");
  const std::string path = fuzz::writeInput(data, size, "levels.json");
  fuzz::expectContentErrorsOnly(path, [&] {
    const content::LevelList list = content::loadLevelList(path);
    content::checkRoutes(list, path, roads);
    for (const content::LevelRecord& level : list.levels) content::routeLane(roads, level.route);
  });
  return 0;
}
