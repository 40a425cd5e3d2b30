#pragma once
// The level setup of a gameplay scene: when the scene is created it picks the level the menu
// stored (or the free-roam level), places the destination object of the level's mode, opens
// the level and hands it to the level flow; on its first frame it places the opening and
// destination cameras. The opening view holds for a few seconds, or until the engine starts.

#include <vector>

#include "core/level.h"
#include "platform/camera_rig.h"
#include "platform/engine.h"

class GameControllerScript;
class LevelManager;

class LevelController : public engine::Behaviour {
public:
  engine::Ref<engine::Transform> levelParentTransform;
  // Position i is the level stored as "SelectedLevel" i.
  std::vector<engine::Ref<Level>> allLevels;
  engine::Ref<Level> freeRoam; // free roam and multiplayer

  engine::Ref<platform::VirtualCamera> instCamera;
  engine::Ref<platform::VirtualCamera> destCamera;
  std::vector<engine::Vec3> positionOffsetsInitCam;
  std::vector<engine::Vec3> positionOffsetsDestCam;
  engine::Ref<engine::Transform> parkingModePosition;
  // Seconds the opening view holds from the first frame before it hands over to the chase
  // view (starting the engine hands over at once).
  float openingViewSeconds = 3.0f;

  // Destination objects, one per kind (their components come with the destination and
  // parking work). StuntModeParking is optional.
  engine::Ref<engine::GameObject> LevelCompleteObject;
  engine::Ref<engine::GameObject> LevelCompleteParking;
  engine::Ref<engine::GameObject> LevelCompleteParkingPrecision;
  engine::Ref<engine::GameObject> NewLevelCompleteObject;
  engine::Ref<engine::GameObject> StuntModeParking;
  // Career levels whose route ends in the hold-in-area destination (LevelCompleteObject)
  // instead of the career destination.
  std::vector<engine::Ref<Level>> holdInAreaLevels;

  engine::Ref<LevelManager> levelController;
  engine::Ref<GameControllerScript> gameController;

  // Run-time.
  engine::Ref<Level> selectedLevel;
  engine::Ref<engine::Transform> instPoint;
  engine::Ref<engine::Transform> destPoint;

  // Switches the opening camera off, so the next view by priority (the chase view) takes over.
  void EndOpeningView();

protected:
  void awake() override;
  void start() override;

private:
  Level* chooseLevel() const;
  bool endsInHoldArea(const Level& level) const;
  void placeDestination(const Level& level);
};
