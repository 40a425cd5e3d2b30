#pragma once
// The destination camera frames the older destination object in every level. Where the level
// setup leaves that object off (the levels that end at the career destination), this still
// moves it to the level's destination point, so the destination view looks at the end of the
// route. Created after the level setup: its creation step runs once the level is chosen and
// before the setup places the cameras on the first frame.

#include "platform/engine.h"

class LevelController;

class DestinationViewTarget : public engine::Behaviour {
public:
  engine::Ref<LevelController> setup;

protected:
  void awake() override;
};
