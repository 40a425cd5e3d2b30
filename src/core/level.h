#pragma once
// One gameplay level of the scene: its objects, checkpoints, spawn and destination points,
// its mode and flags. Every level is authored inactive; the level setup opens the chosen one.
// The fields are settings the scene builder fills in.

#include <string>
#include <vector>

#include "core/game_enums.h"
#include "platform/engine.h"
#include "route/checkpoint.h"

class Level : public engine::Behaviour {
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
  bool toLoadTraffic = false;
  bool toShowAds = true;
  bool currentLevel = false; // run-time: this is the level being played
  ModeType currentModeType = ModeType::Career;
  int hitsAllowed = 0;
  bool startingCamera = false;
  engine::Ref<engine::Transform> startingCameraPosition;
  std::string MsgToShowAfterEngineStart;
  int myStartingPoints = 500;
  float hungerCalculatorCaller = 1.0f;
  bool useTimer = false;
  int levelTime = 60;
  bool isKidsLevel = false;
  bool setFuelAtStart = false;
  float setFuelAtStartValue = 0.25f;
  bool isHighway = false;
  bool isHillStation = false;
  bool isFireTruckLevel = false;
  bool instanBoadAtStart = false;

  // Makes the level's items and environment, activates its objects and runs toDoOnStartLevel.
  void Open();
  // Runs the level's completion response.
  void Completed();
};
