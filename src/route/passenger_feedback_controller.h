#pragma once
// The passengers' satisfaction. Stand-in: the deduction other parts call only logs; the gauges,
// messages and hunger come with the passenger messages work.

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class PassengerFeedBackController : public engine::Behaviour {
public:
  static inline engine::Ref<PassengerFeedBackController> insatnce;

  float satisfactionPercent = 100.0f;
  engine::Ref<platform::Image> satisfactionImage;

  // How many deductions were asked for (read by tests until the gauge exists).
  int deductionsRequested = 0;

  // A satisfaction deduction after timeToCall seconds (logged for now).
  void deductPassengersSatisfactionPoint(float timeToCall) {
    ++deductionsRequested;
    engine::Log::info("PassengerFeedBackController.deductPassengersSatisfactionPoint(" + std::to_string(timeToCall) +
                      ")");
  }

protected:
  void awake() override { insatnce = this; }
};
