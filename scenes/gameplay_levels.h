#pragma once
// The levels of the gameplay scene, made from the level list: one inactive level object per
// record with its spawn and destination points and its checkpoint chain, plus the
// destination objects the level setup places for the chosen level's mode.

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

struct Destinations {
  engine::Ref<engine::GameObject> finalDestination; // the older career destination
  engine::Ref<engine::GameObject> newCareerDestination;
  engine::Ref<engine::GameObject> parking;
  engine::Ref<engine::GameObject> parkingPrecision;
};

Destinations buildDestinations();

} // namespace scenes
