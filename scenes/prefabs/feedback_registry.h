#pragma once
// The gameplay feedback registry with its players' effects: every player opens with a short
// haptic pulse (the one the vibration setting switches); a stop's arrival and a checkpoint
// chime, the bus door hisses, and a passenger stepping in or out clicks and puffs at the door.
// The driving feedbacks' sounds are bound by the HUD at the first frame.

#include "platform/engine.h"

class MMAllFeedBacksManager;

namespace scenes {

// On holder; the sounds are 2D sources on children named "CheckpointChime", "DoorSound" and
// "StepSound".
MMAllFeedBacksManager& buildFeedbackRegistry(engine::GameObject& holder);

} // namespace scenes
