#pragma once
// The fuel gauge of the HUD. For now it only logs the starting fuel it is given; the gauge,
// refuelling and the fuel truck come with the fuel work.

#include "platform/engine.h"

class FuelBarController : public engine::Behaviour {
public:
  static inline engine::Ref<FuelBarController> instance;

  // The tank fraction the level starts with.
  void setFuelAtStart(float val);

protected:
  void awake() override;
};
