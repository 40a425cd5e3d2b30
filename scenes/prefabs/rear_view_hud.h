#pragma once
// The rear-view picture on the HUD (laid out in content/ui/gameplay_rear_view.json): a camera
// at the back of the player's vehicle draws into the "RearView" texture the picture shows, and
// the "Mirror" button shows and hides both.

#include "core/game_controller_script.h"
#include "driving/rear_view_camera_controller.h"

namespace scenes {

inline constexpr const char* kRearViewTexture = "RearView";

RearViewCameraController& buildRearViewHud(GameControllerScript& gc);

} // namespace scenes
