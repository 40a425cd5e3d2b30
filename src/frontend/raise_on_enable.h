#pragma once
// Raises a channel each time its object is shown, so the screen's listeners refresh what they
// show from the stored progress.

#include "core/game_event.h"
#include "platform/engine.h"

class RaiseOnEnable : public engine::Behaviour {
public:
  GameEventRef channel;

protected:
  void onEnable() override;
};
