#pragma once
// A widget that takes touches only while its object is active in the scene graph: its
// graphic stops catching the pointer as soon as the object goes inactive.

#include "platform/engine.h"

class IgnoreUiRaycastWhenInactive : public engine::Behaviour {
protected:
  void onEnable() override { setCatching(true); }
  void onDisable() override { setCatching(false); }

private:
  void setCatching(bool on);
};
