/*
 * Switches the HUD panel on through the scene's controller, or does nothing without them.
 */
#include "core/lvl_items.h"

#include "core/game_controller_script.h"

void LvlItems::enableButtons() {
  if (auto* gc = GameControllerScript::instance.get(); gc && gc->hudPanel) gc->hudPanel->setActive(true);
}
