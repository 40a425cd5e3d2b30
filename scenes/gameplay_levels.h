#pragma once
// The levels of the gameplay scene, made from the level list: one level object per record with
// its spawn and destination points, and its checkpoint chain and bus stops waiting inactive
// among its elements.

#include <vector>

#include "content/level_records.h"
#include "core/level.h"
#include "platform/engine.h"

namespace scenes {

struct GameplayLevels {
  std::vector<engine::Ref<Level>> levels; // position i is "SelectedLevel" i
  engine::Ref<Level> freeRoam;
};

GameplayLevels buildLevels(const content::LevelList& list);

} // namespace scenes
