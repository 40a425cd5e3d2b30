/*
 * Switches the graphic's raycastTarget with the object's enabled and active state.
 */
#include "frontend/ignore_ui_raycast_when_inactive.h"

#include "platform/ui.h"

void IgnoreUiRaycastWhenInactive::setCatching(bool on) {
  if (auto* g = getComponent<platform::Graphic>()) g->raycastTarget = on && gameObject().activeInHierarchy();
}
