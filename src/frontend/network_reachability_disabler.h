#pragma once
// Hides its object whenever it is enabled without a network (something that needs one, such
// as a link to a web page).

#include "platform/engine.h"

class NetworkReachabilityDisabler : public engine::Behaviour {
protected:
  void onEnable() override;
};
