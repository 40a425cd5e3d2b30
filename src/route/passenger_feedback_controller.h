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

  // Hunger and the rewards the bus stops ask for (logged for now).
  bool checkHunger = false;
  int hungerPercent = 0;
  engine::Ref<platform::Image> hungerImage;
  engine::Ref<platform::Text> PassengersHungerPercentText;
  int incrementsRequested = 0;
  void incrementPassengersSatisfactionPoint(float timeToCall) {
    ++incrementsRequested;
    engine::Log::info("PassengerFeedBackController.incrementPassengersSatisfactionPoint(" + std::to_string(timeToCall) +
                      ")");
  }
  void showDriverStartingMSgs() { engine::Log::info("PassengerFeedBackController.showDriverStartingMSgs()"); }
  void restaurantSucessfullyEating() { engine::Log::info("PassengerFeedBackController.restaurantSucessfullyEating()"); }
  void useHunger(float calculatorCaller) {
    engine::Log::info("PassengerFeedBackController.useHunger(" + std::to_string(calculatorCaller) + ")");
  }
  void makeHungerCheckingCompletelyDisable() {
    checkHunger = false;
    engine::Log::info("PassengerFeedBackController.makeHungerCheckingCompletelyDisable()");
  }

protected:
  void awake() override { insatnce = this; }
};
