// The roadside placements loader: an input is read as each of the files it serves (fuel
// stations, fire stops, hydrants), so a mutated seed of either file reaches every record kind.
#include "content/roadside_placements.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput(data, size, "placements.json");
  fuzz::expectContentErrorsOnly(path, [&] { content::loadFuelStations(path); });
  fuzz::expectContentErrorsOnly(path, [&] { content::loadFireStops(path); });
  fuzz::expectContentErrorsOnly(path, [&] { content::loadHydrants(path); });
  return 0;
}
