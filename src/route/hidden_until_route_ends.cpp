/*
 * On its first frame in a career level, hands its own object to the level manager and the arrow,
 * then hides it while checkpoints are listed and CPIndex is still 0.
 */
#include "route/hidden_until_route_ends.h"

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/level_manager.h"
#include "route/career_arrow_system.h"
#include "route/checkpoint.h"

void HiddenUntilRouteEnds::start() {
  const Level* level = controller ? controller->level.get() : nullptr;
  if (!level || level->currentModeType != ModeType::Career) return;
  // Both references are set before the hiding below, so the route's end is known even while
  // inactive.
  if (manager) manager->finalDestination = gameObject();
  if (arrows) arrows->finalDest = gameObject();
  if (level->checkpointManager && !level->checkpointManager->CPArray.empty() && level->checkpointManager->CPIndex == 0)
    gameObject().setActive(false);
}
