#pragma once
// A fuel pump's trigger: the bus driving in opens the refuelling menu, frozen at the pump. The
// pump stays in use while the menu is open and cools down for a while after it closes; its
// first child is the marker that shows it is free.

#include "platform/engine.h"

class FuelRefiller : public engine::Behaviour {
public:
  static constexpr float kCoolDownSeconds = 10.0f;

  bool myFuelGiven = false; // in use or cooling down

  // The menu closed: the pump is free again after the cool-down.
  void reSetfuelRefiller();
  void resettingFuel();

  void onTriggerEnter(engine::Collider& other) override;

private:
  void showMarker(bool on);
};
