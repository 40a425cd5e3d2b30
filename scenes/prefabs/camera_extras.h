#pragma once
// The camera helpers of the gameplay scene: scenery between the chase camera and the vehicle
// turns see-through (instead of the camera pulling in), and on a low-end device the screen
// camera takes the cheap path and the views see less far.

#include <vector>

#include "driving/camera_occlude.h"
#include "platform/camera_rig.h"
#include "platform/engine.h"

namespace scenes {

// `chase` carries the vehicle package's chase camera; `views` are the virtual cameras the
// screen camera `screen` shows.
CameraOcclude& buildCameraExtras(engine::GameObject& chase, engine::Camera& screen,
                                 const std::vector<engine::Ref<platform::VirtualCamera>>& views);

} // namespace scenes
