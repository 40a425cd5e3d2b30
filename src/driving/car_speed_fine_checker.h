#pragma once
// Holder of the speed limit the speed fine enforces. The speed check itself comes with the
// traffic-rules work; until then this keeps the limit the last checkpoint passed handed over,
// where that check will read it.

#include "platform/engine.h"

class CarSpeedFineChecker : public engine::Behaviour {
public:
  static inline engine::Ref<CarSpeedFineChecker> instance;

  int speedLimit = 40; // km/h

protected:
  void awake() override { instance = *this; }
};
