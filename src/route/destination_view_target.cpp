/*
 * Moves the level-complete object to the selected level's destination point, once, in awake; an
 * object that is already active keeps its place.
 */
#include "route/destination_view_target.h"

#include "core/level.h"
#include "core/level_controller.h"

void DestinationViewTarget::awake() {
  const Level* level = setup ? setup->selectedLevel.get() : nullptr;
  engine::GameObject* older = setup ? setup->LevelCompleteObject.get() : nullptr;
  if (!level || !older || older->activeSelf() || !level->destinationPoint) return;
  older->transform().setPositionAndRotation(level->destinationPoint->position(), level->destinationPoint->rotation());
}
