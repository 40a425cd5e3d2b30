#pragma once
// Speed and gear of the player vehicle on the dashboard.

#include "platform/engine.h"
#include "platform/ui.h"

class SpeedReadout : public engine::Behaviour {
public:
  engine::Ref<platform::Text> speed;
  engine::Ref<platform::Text> gear;
  engine::Ref<platform::Image> gauge; // full at 100 km/h

protected:
  void update() override;
};
