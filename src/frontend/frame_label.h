#pragma once
// The frame counter of the developer showroom, drawn in immediate mode in the top-left corner.

#include "platform/engine.h"

class FrameLabel : public engine::Behaviour {
public:
  void onGUI() override;
};
