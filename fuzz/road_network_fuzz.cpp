// The road network loader, then the world meshes built from whatever it accepted: the meshes'
// loops must end and stay small for every network the loader lets through.
#include "content/road_network.h"
#include "content/world_geometry.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput(data, size, "roads.json");
  fuzz::expectContentErrorsOnly(path, [&] {
    const content::RoadNetwork net = content::loadRoadNetwork(path);
    content::WorldGeometryOptions coarse;
    coarse.terrainCell = 80.0f; // the terrain's cost grows with its cells; the loops are the same
    content::buildWorldGeometry(net, coarse);
  });
  return 0;
}
