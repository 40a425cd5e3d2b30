// The player vehicles' list loader (the showroom and the spawner read it).
#include "content/vehicle_list.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput(data, size, "vehicles.json");
  fuzz::expectContentErrorsOnly(path, [&] { content::loadVehicleList(path); });
  return 0;
}
