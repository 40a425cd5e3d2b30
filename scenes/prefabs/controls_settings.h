#pragma once
// The driving settings beside the pause menu (content/ui/gameplay_controls.json): the handling
// preset button and the steering and gearbox choices. Building it also puts the stored
// steering and gearbox choices on the vehicles for the level about to start.

#include "core/game_controller_script.h"
#include "driving/physics_mode_button.h"
#include "driving/toggle_controls.h"

namespace scenes {

struct ControlsSettings {
  engine::Ref<PhysicsModeButton> handling;
  engine::Ref<ToggleControls> controls;
};

ControlsSettings buildControlsSettings(GameControllerScript& gc);

} // namespace scenes
