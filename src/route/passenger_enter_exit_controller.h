#pragma once
// The bus's passenger bookkeeping. Stand-in: only the seat count that the driving controls read
// (the hard-brake fine); the doors, paths and seated models come with the bus stops work.

#include "platform/engine.h"

class PassengerEnterExitController : public engine::Behaviour {
public:
  static inline engine::Ref<PassengerEnterExitController> instance;

  int TotalPassengerSittingInBus = 0;

protected:
  void awake() override { instance = this; }
};
