#pragma once
// The passengers' satisfaction (0..100 %, with a smiley) and hunger (0..100 %, with a tinted
// icon) on the HUD, and what the passengers and the driver say about the ride. Bad driving
// lowers satisfaction in growing steps (decCounter), good service raises it, hunger grows while
// passengers ride until they eat at a restaurant stop.

#include <string>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

class PassengerFeedBackController : public engine::Behaviour {
public:
  static inline engine::Ref<PassengerFeedBackController> insatnce;

  // HUD.
  engine::Ref<platform::Image> PassengersSatisfactionImage;
  engine::Ref<platform::Text> PassengersSatisfactionPercentText;
  std::string SatisfiedSmiley = "SmileySatisfied";
  std::string AverageSmiley = "SmileyAverage";
  std::string AngrySmiley = "SmileyAngry";
  engine::Ref<platform::Image> hungerImage;
  engine::Ref<platform::Text> PassengersHungerPercentText;
  engine::Ref<engine::GameObject> notificationIcon;
  engine::Ref<platform::Text> psngrFeedBacksMsgsText;
  // One of the speech bubble's authored tweens; its object holds "psf11" (show) and "psf22" (hide).
  engine::Ref<platform::AuthoredTween> psngrFeedBacksMsgsDt;

  int satisfactionPercent = 100; // 0..100
  int hungerPercent = 0;         // 0..100
  int deductValue = 10;
  int incrementValue = 10;
  int decCounter = 1; // 1..4: the multiplier of the next deduction
  bool checkHunger = false;
  bool nowMakeHungerDisable = false;

  // How many deductions and rewards were asked for (read by the stop and brake tests).
  int deductionsRequested = 0;
  int incrementsRequested = 0;

  void deductPassengersSatisfactionPoint(float timeToCall);
  void incrementPassengersSatisfactionPoint(float timeToCall);
  void deductPassengersSatisfactionPointFun();
  void incrementPassengersSatisfactionPointFun();
  // (Re)starts hunger with a step every calculatorCaller seconds.
  void useHunger(float calculatorCaller);
  void restaurantSucessfullyEating();
  void makeHungerCheckingCompletelyDisable();
  void showDriverStartingMSgs();
  void cancelInvokeOfAlwaysGivePoints() { cancelInvoke("givePointsIfNoPointsDeducted"); }
  void givePointsIfNoPointsDeducted();
  void UpdatePassengersSatisfaction();
  void UpdatePassengersHunger();

  // The timed steps, public so tests and autoplay can drive them.
  void hungerCalculator();
  void hungerFeedBacks();
  void showPassengerMsg(const std::string& Msg);

protected:
  void awake() override { insatnce = this; }

private:
  bool passengersSeated() const;
  void showNegMsg();
  void showPostiveMsg();
  void showDriverFeelingSorryMsgs();
  void driverMsg(const std::string& Msg);
  void setHungerTint(platform::Color c);
  void restartBubble(const char* id);
};
