/*
 * Copies the EnumNames lists of ModeType and InfinteModeTracksType into string vectors and passes
 * them, in that order, to content::loadModeTable.
 */
#include "scenes/prefabs/mode_table_names.h"

#include <string>
#include <vector>

#include "core/game_enums.h"

namespace scenes {

namespace {

template <class E>
std::vector<std::string> namesOf() {
  return {EnumNames<E>::names.begin(), EnumNames<E>::names.end()};
}

} // namespace

content::ModeTable loadGameModeTable() {
  return content::loadModeTable(namesOf<ModeType>(), namesOf<InfinteModeTracksType>());
}

} // namespace scenes
