#include "core/level_controller.h"

#include "core/game_controller_script.h"
#include "core/level_manager.h"
#include "core/progress_manager.h"

namespace {

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

// Moves a destination object onto the pose of the level's destination point and shows it.
void place(const engine::Ref<engine::GameObject>& o, const Level& level) {
  if (!o) return;
  if (level.destinationPoint)
    o->transform().setPositionAndRotation(level.destinationPoint->position(), level.destinationPoint->rotation());
  o->setActive(true);
}

// A camera offset drawn from 0 up to count - 2: the last offset of a list is never chosen,
// as the game has always drawn them (a list of one gives that entry). An empty list gives no
// offset.
engine::Vec3 drawOffset(const std::vector<engine::Vec3>& offsets) {
  if (offsets.empty()) return engine::vec3::zero;
  const int index = engine::Random::range(0, static_cast<int>(offsets.size()) - 1);
  return offsets[static_cast<std::size_t>(index)];
}

void moveTo(platform::VirtualCamera& cam, const engine::Transform& pose) {
  cam.transform().setPositionAndRotation(pose.position(), pose.rotation());
}

// Places the camera at the target plus an offset, then follows and looks at the target.
void frame(platform::VirtualCamera& cam, engine::Transform& target, const std::vector<engine::Vec3>& offsets) {
  cam.transform().setPosition(target.position() + drawOffset(offsets));
  cam.setFollow(&target);
  cam.setLookAt(&target);
}

} // namespace

Level* LevelController::chooseLevel() const {
  Level* chosen = allLevels.empty() ? nullptr : allLevels.front().get();
  if (ProgressManager::IsFreeRoam() || ProgressManager::IsMultiplayer()) return freeRoam.get();
  const int stored = ProgressManager::GetSelectedLevel();
  // A stored level outside the list keeps the first record, so a stale value still plays.
  if (stored >= 0 && stored < static_cast<int>(allLevels.size()))
    chosen = allLevels[static_cast<std::size_t>(stored)].get();
  else
    engine::Log::error("LevelController: no level " + std::to_string(stored) + ", the first level is opened");
  return chosen;
}

bool LevelController::endsInHoldArea(const Level& level) const {
  for (const engine::Ref<Level>& l : holdInAreaLevels)
    if (l.get() == &level) return true;
  return false;
}

void LevelController::placeDestination(const Level& level) {
  switch (level.currentModeType) {
  case ModeType::Career:
    // A career route ends either at the career destination or, for the levels that ask the
    // driver to hold the vehicle inside a marked area, at the older destination.
    if (endsInHoldArea(level)) {
      place(LevelCompleteObject, level);
      setActive(NewLevelCompleteObject, false);
    } else {
      setActive(LevelCompleteObject, false);
      place(NewLevelCompleteObject, level);
    }
    setActive(LevelCompleteParking, false);
    setActive(LevelCompleteParkingPrecision, false);
    setActive(StuntModeParking, false);
    break;
  case ModeType::EasyParking:
    setActive(LevelCompleteObject, false);
    setActive(LevelCompleteParking, false);
    place(LevelCompleteParkingPrecision, level);
    setActive(NewLevelCompleteObject, false);
    setActive(StuntModeParking, false);
    break;
  case ModeType::HardParking:
    setActive(LevelCompleteObject, false);
    place(LevelCompleteParking, level);
    setActive(LevelCompleteParkingPrecision, false);
    setActive(NewLevelCompleteObject, false);
    setActive(StuntModeParking, false);
    break;
  case ModeType::InfiniteDrive: break;
  case ModeType::FreeRoam:
  case ModeType::Multiplayer:
    setActive(LevelCompleteObject, false);
    setActive(LevelCompleteParking, false);
    setActive(LevelCompleteParkingPrecision, false);
    setActive(StuntModeParking, false);
    break;
  case ModeType::StuntMode:
    setActive(LevelCompleteObject, false);
    setActive(LevelCompleteParking, false);
    setActive(LevelCompleteParkingPrecision, false);
    setActive(NewLevelCompleteObject, false);
    place(StuntModeParking, level);
    break;
  }
}

void LevelController::awake() {
  Level* level = chooseLevel();
  selectedLevel = level;
  if (!level) {
    engine::Log::error("LevelController: no level to open");
    return;
  }
  if (levelController) levelController->instPoint = level->instantiationPoint;
  instPoint = level->instantiationPoint;
  placeDestination(*level);
  // The older career destination stays the destination camera's target in every mode.
  destPoint = LevelCompleteObject ? engine::Ref<engine::Transform>(&LevelCompleteObject->transform())
                                  : engine::Ref<engine::Transform>();
  level->Open();
  if (gameController) gameController->LevelStarted(*level);
}

void LevelController::start() {
  Level* level = selectedLevel.get();
  if (!level) return;
  if (instCamera) {
    if (level->currentModeType == ModeType::EasyParking) {
      if (parkingModePosition) moveTo(*instCamera, *parkingModePosition);
    } else if (level->startingCamera && level->startingCameraPosition) {
      moveTo(*instCamera, *level->startingCameraPosition);
    } else if (instPoint) {
      frame(*instCamera, *instPoint, positionOffsetsInitCam);
    }
  }
  if (destCamera && destPoint) frame(*destCamera, *destPoint, positionOffsetsDestCam);
  if (instCamera) invoke("EndOpeningView", openingViewSeconds, [this] { EndOpeningView(); });
}

void LevelController::EndOpeningView() {
  cancelInvoke("EndOpeningView");
  if (instCamera) instCamera->setEnabled(false);
}
