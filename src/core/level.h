#pragma once
// One gameplay level of the scene: its objects, checkpoints, spawn and destination points,
// its mode and flags. Every level is authored inactive; the level setup opens the chosen one.
// The fields are settings the scene builder fills in; those a level record gives as they are
// come with `content::LevelSettings`, so their names and defaults are the record's.

#include <vector>

#include "content/level_records.h"
#include "core/game_enums.h"
#include "platform/engine.h"
#include "route/checkpoint.h"

class Level : public engine::Behaviour, public content::LevelSettings {
public:
  engine::Ref<engine::Transform> instantiationPoint;
  engine::Ref<engine::Transform> destinationPoint;
  engine::Ref<Checkpoint> checkpointManager;
  engine::TemplateRef myEnvironment;
  engine::TemplateRef myLvlItems;
  engine::Ref<engine::GameObject> levelElements;
  std::vector<engine::Ref<engine::GameObject>> toClose;
  std::vector<engine::Ref<engine::GameObject>> toOpen;
  engine::Response toDoOnStartLevel;
  engine::Response OnLevelCompleteEvent;
  bool currentLevel = false; // run-time: this is the level being played
  ModeType currentModeType = ModeType::Career;
  engine::Ref<engine::Transform> startingCameraPosition;

  // Makes the level's items and environment, activates its objects and runs toDoOnStartLevel.
  void Open();
  // Runs the level's completion response.
  void Completed();
};
