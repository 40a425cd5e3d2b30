#pragma once
// Keeps the developer showroom's HUD alive in the window: the speedometer swings, the timer
// counts down, the bus's engine sound follows the speed and its door opens and closes.

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"

class ShowroomHud : public engine::Behaviour {
public:
  engine::Ref<platform::Image> gauge;
  engine::Ref<platform::Text> speed, timer;
  engine::Ref<platform::AudioSource> engineSound;
  engine::Ref<platform::Animator> door;

protected:
  void update() override;
};
