/*
 * Opens a level by making its items, switching its objects on and off and running its start
 * response last; completion runs a separate response.
 */
#include "core/level.h"

#include "core/lvl_items.h"

// The items come first because they may bring their own checkpointManager, which must replace the
// authored one before it is marked and activated.
void Level::Open() {
  if (myLvlItems) {
    engine::Transform* parent = levelElements ? &levelElements->transform() : nullptr;
    engine::GameObject& items = engine::instantiate(*myLvlItems, parent);
    if (auto* lvlItems = items.getComponentInChildren<LvlItems>(true); lvlItems && lvlItems->checkpointManager)
      checkpointManager = lvlItems->checkpointManager;
  }
  currentLevel = true;
  if (checkpointManager) {
    checkpointManager->isCurrentLevel = true;
    checkpointManager->gameObject().setActive(true);
  }
  if (levelElements) levelElements->setActive(true);
  // Closing first, so an object listed in both ends up open.
  for (const auto& o : toClose)
    if (o) o->setActive(false);
  for (const auto& o : toOpen)
    if (o) o->setActive(true);
  if (myEnvironment) engine::instantiate(*myEnvironment);
  toDoOnStartLevel.invoke();
}

void Level::Completed() { OnLevelCompleteEvent.invoke(); }
