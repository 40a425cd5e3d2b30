// The level screen's mode table loader, given the game's mode and environment names.
#include <string>
#include <vector>

#include "content/mode_table.h"
#include "core/game_enums.h"
#include "fuzz/fuzz_support.h"

namespace {

template <class E>
std::vector<std::string> namesOf() {
  // Copies the enum's whole names table, so a name added there reaches the loader without an edit
  // here.
  return {EnumNames<E>::names.begin(), EnumNames<E>::names.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Both lists are static, built on the first input and reused by every later one, since they do
  // not depend on it.
  static const std::vector<std::string> modes = namesOf<ModeType>();
  static const std::vector<std::string> environments = namesOf<InfinteModeTracksType>();
  const std::string path = fuzz::writeInput(data, size, "modes.json");
  fuzz::expectContentErrorsOnly(path, [&] { content::readModeTable(path, path, modes, environments); });
  return 0;
}
