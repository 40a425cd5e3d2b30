#pragma once
// The sounds of the driving feedbacks: a cry from the passengers at a hard-brake fine and a
// click when cruise control engages. Bound to the scene's feedback registry at the first frame,
// once every builder has run.

#include "platform/engine.h"

class DrivingFeedbackSounds : public engine::Behaviour {
protected:
  void start() override;
};
