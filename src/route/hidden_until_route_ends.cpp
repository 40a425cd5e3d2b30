#include "route/hidden_until_route_ends.h"

#include "core/game_controller_script.h"
#include "core/level.h"
#include "route/checkpoint.h"

void HiddenUntilRouteEnds::start() {
  const Level* level = controller ? controller->level.get() : nullptr;
  if (level && level->currentModeType == ModeType::Career && level->checkpointManager &&
      !level->checkpointManager->CPArray.empty() && level->checkpointManager->CPIndex == 0)
    gameObject().setActive(false);
}
