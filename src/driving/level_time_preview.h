#pragma once
// Before the engine starts, the timer panel shows the time the level gives (a level without a
// time limit shows no timer); from the engine's start the level timer counts down itself.

#include "platform/engine.h"
#include "platform/ui.h"

class LevelTimePreview : public engine::Behaviour {
public:
  engine::Ref<platform::Text> timerText;
  engine::Ref<engine::GameObject> timerPanel;

protected:
  void update() override;
};
