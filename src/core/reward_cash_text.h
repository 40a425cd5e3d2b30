#pragma once
// The label of the rewarded-video cash: "+ " and the reward amount, set whenever it is shown.

#include "platform/engine.h"
#include "platform/ui.h"

class RewardCashText : public engine::Behaviour {
public:
  engine::Ref<platform::Text> text; // the text on its own object when not set

protected:
  void onEnable() override;
};
