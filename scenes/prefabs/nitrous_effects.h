#pragma once
// The particle effects of a nitrous boost: the flame at each rear wheel and the speed lines
// rushing past the chase camera.

#include "platform/engine.h"
#include "platform/rendering.h"

namespace scenes {

// The flame a nitrous boost shows at each rear wheel, blowing backwards.
engine::TemplateRef nitrousFlame();
// Streaks rushing past the camera while boosting, as a child of the camera object.
platform::ParticleSystem& buildSpeedLines(engine::GameObject& camera);

} // namespace scenes
