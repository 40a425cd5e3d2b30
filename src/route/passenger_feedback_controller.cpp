/*
 * Keeps the passengers' satisfaction and hunger and turns each change into HUD updates and spoken
 * lines. A deduction or reward is requested with a delay; a timed step then clamps the value,
 * redraws the HUD and schedules a message chosen by the value at that later moment. Hunger runs on
 * two repeating timers started by useHunger: one raises the value, the other complains and fines,
 * and both idle unless checkHunger is set and passengers are seated. Timers are known by name, so
 * a cancelInvoke has to use exactly the string given to invoke.
 */
#include "route/passenger_feedback_controller.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "route/message_system_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_msgs_controller.h"

namespace {

// Takes N from the array, so lists can grow without touching the callers. The index relies on the
// integer range leaving out its upper bound: six texts need 0 to 5.
template <std::size_t N>
const char* pick(const std::array<const char*, N>& texts) {
  return texts[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(N)))];
}

constexpr std::array<const char*, 6> kHungerMsgs = {"Please stop at hotel, I need to use rest room.",
                                                    "I am feeling very thirsty.",
                                                    "I am feeling very hungry.",
                                                    "I hope there's restaurant nearby.",
                                                    "I need to use rest room.",
                                                    "we want to eat something"};
constexpr std::array<const char*, 3> kNegHigh = {"My coffee just spilled on me.", "I am feeling very dizzy.",
                                                 "Hoping we will reach our destination safe & sound."};
constexpr std::array<const char*, 4> kNegMid = {"We are really scared.", "Please drive carefully.",
                                                "Hoping we will reach our destination safe & sound.",
                                                "I am feeling very Scared."};
constexpr std::array<const char*, 4> kNegLow = {"I don't think so driver knows how to drive.",
                                                "we won't use this bus again.", "I don't want to die.",
                                                "I am feeling very Scared."};
constexpr std::array<const char*, 5> kSorry = {"I am so sorry.", "Fell asleep a little, Sorry.", "So sorry guys.",
                                               "Please accept my apology",
                                               "Please accept my apology, won't do that again."};
constexpr std::array<const char*, 4> kPosHigh = {"Wow! The bus is very clean.",
                                                 "Wow! The seats are really comfortable.",
                                                 "Is there any wifi in the bus?", "I like the driver."};
// Every entry has its own index, so the sentence listed twice takes two of the four draws.
constexpr std::array<const char*, 4> kPosMid = {
    "Hoping we will reach our destination safe & sound.", "Please drive carefully.",
    "Hoping we will reach our destination safe & sound.", "I am feeling very Scared."};
constexpr std::array<const char*, 6> kGreetings = {"Welcome on the bus guys.",
                                                   "Please fasten your seat belts.",
                                                   "Welcome on board, please fasten your seat belts.",
                                                   "Welcome guys, I hope you will enjoy the trip.",
                                                   "Welcome guys, Soon we will reach our destination.",
                                                   "Welcome guys, Please fasten your seat belts."};

} // namespace

// Without a passenger controller the bus counts as empty, which stops hunger and the timed bonus.
bool PassengerFeedBackController::passengersSeated() const {
  const auto* pe = PassengerEnterExitController::instance.get();
  return pe && pe->TotalPassengerSittingInBus > 0;
}

// Has to follow each change of satisfactionPercent, as the HUD does not watch the value. The
// bounds belong to the better face: 80 is satisfied, 79 and 30 are average, 29 is angry. Either
// widget may be unset.
void PassengerFeedBackController::UpdatePassengersSatisfaction() {
  if (PassengersSatisfactionPercentText)
    PassengersSatisfactionPercentText->setText(std::to_string(satisfactionPercent) + "%");
  if (PassengersSatisfactionImage)
    PassengersSatisfactionImage->sprite = satisfactionPercent >= 80   ? SatisfiedSmiley
                                          : satisfactionPercent >= 30 ? AverageSmiley
                                                                      : AngrySmiley;
}

void PassengerFeedBackController::UpdatePassengersHunger() {
  if (PassengersHungerPercentText) PassengersHungerPercentText->setText(std::to_string(hungerPercent) + "%");
}

void PassengerFeedBackController::deductPassengersSatisfactionPoint(float timeToCall) {
  // Counted at the call, before the delay runs out, so this is the number of requests and not of
  // applied deductions.
  ++deductionsRequested;
  invoke("deductPassengersSatisfactionPointFun", timeToCall, [this] { deductPassengersSatisfactionPointFun(); });
}

void PassengerFeedBackController::deductPassengersSatisfactionPointFun() {
  if (notificationIcon) notificationIcon->setActive(true);
  // The multiplier is used before it grows. With deductValue 10, four deductions in a row from 100
  // take 10, 20, 30 and 40 and leave 90, 70, 40 and 0.
  satisfactionPercent = std::clamp(satisfactionPercent - deductValue * decCounter, 0, 100);
  decCounter = std::clamp(decCounter + 1, 1, 4);
  UpdatePassengersSatisfaction();
  // Dropping the pending message first means a burst of deductions yields one complaint, 2 s after
  // the last of them.
  cancelInvoke("showNegMsg");
  invoke("showNegMsg", 2.0f, [this] { showNegMsg(); });
}

void PassengerFeedBackController::incrementPassengersSatisfactionPoint(float timeToCall) {
  ++incrementsRequested;
  invoke("incrementPassengersSatisfactionPointFun", timeToCall, [this] { incrementPassengersSatisfactionPointFun(); });
}

void PassengerFeedBackController::incrementPassengersSatisfactionPointFun() {
  if (notificationIcon) notificationIcon->setActive(true);
  satisfactionPercent = std::clamp(satisfactionPercent + incrementValue, 0, 100);
  // A reward is not multiplied, but it takes the next deduction down one step, never below the
  // single amount.
  decCounter = std::clamp(decCounter - 1, 1, 4);
  UpdatePassengersSatisfaction();
  cancelInvoke("showPostiveMsg");
  invoke("showPostiveMsg", 1.5f, [this] { showPostiveMsg(); });
}

void PassengerFeedBackController::setHungerTint(platform::Color c) {
  if (hungerImage) hungerImage->color = c;
}

// Both timers are cancelled before anything else, so a second call replaces them instead of
// doubling the pace, and a disabled hunger also loses timers still running. The hunger value and
// checkHunger are left as they are.
void PassengerFeedBackController::useHunger(float calculatorCaller) {
  setHungerTint(platform::colors::white);
  cancelInvoke("hungerCalculator");
  cancelInvoke("hungerFeedBacks");
  if (nowMakeHungerDisable) return;
  // A period of zero or less (a faulty level record) would step hunger every frame: one second.
  if (!(calculatorCaller > 0.0f)) {
    engine::Log::error("PassengerFeedBackController: hunger period " + std::to_string(calculatorCaller) +
                       " s is not positive, using 1 s");
    // The negated comparison above also catches NaN, which a plain test for zero or less would let
    // through.
    calculatorCaller = 1.0f;
  }
  // Both timers first fire after 5 s. Complaints then come every 15 s, however fast hunger itself
  // grows.
  invokeRepeating("hungerCalculator", 5.0f, calculatorCaller, [this] { hungerCalculator(); });
  invokeRepeating("hungerFeedBacks", 5.0f, 15.0f, [this] { hungerFeedBacks(); });
}

void PassengerFeedBackController::hungerCalculator() {
  if (!checkHunger || !passengersSeated()) return;
  hungerPercent = std::clamp(hungerPercent + 1, 0, 100);
  UpdatePassengersHunger();
  // Below 6 no branch applies and the icon keeps the white that useHunger gave it. Then 6 to 49 is
  // green, 50 to 90 yellow and 91 upwards red.
  if (hungerPercent > 90)
    setHungerTint(platform::colors::red);
  else if (hungerPercent >= 50)
    setHungerTint(platform::colors::yellow);
  else if (hungerPercent >= 6)
    setHungerTint(platform::colors::green);
}

void PassengerFeedBackController::hungerFeedBacks() {
  if (!checkHunger || !passengersSeated()) return;
  // Above 90 the fine and the satisfaction loss repeat on each 15 s tick until hunger drops. The
  // loss is the plain deductValue: decCounter is neither used nor raised.
  if (hungerPercent > 90) {
    if (auto* m = MessageSystemController::instance.get())
      m->ShowFineMessage("Not stopping at resturant fine: -50pts", 0.0f, 2.5f);
    if (auto* p = PointsController::instance.get()) {
      p->myPoints -= 50;
      p->setPoints();
    }
    satisfactionPercent = std::clamp(satisfactionPercent - deductValue, 0, 100);
    UpdatePassengersSatisfaction();
  }
  // Tested separately from the fine, so passengers above 90 also speak.
  if (hungerPercent >= 50) showPassengerMsg(pick(kHungerMsgs));
}

void PassengerFeedBackController::restaurantSucessfullyEating() {
  hungerPercent = 0;
  UpdatePassengersHunger();
  setHungerTint(platform::colors::white);
  cancelInvoke("hungerCalculator");
  cancelInvoke("hungerFeedBacks");
  satisfactionPercent = std::clamp(satisfactionPercent + 50, 0, 100);
  // The upper bound here is 2 and not 4, so a meal forgives more than a normal reward: a
  // multiplier of 4 drops to 2 at once.
  decCounter = std::clamp(decCounter - 1, 1, 2);
  UpdatePassengersSatisfaction();
  // Hunger rests for 10 s, and useHunger adds its own 5 s before the first step. The period is
  // read when this fires, so it comes from the level loaded then, or is 1 s without one.
  invoke("checkForHungerAgain", 10.0f, [this] {
    float period = 1.0f;
    if (auto* gc = GameControllerScript::instance.get(); gc && gc->level) period = gc->level->hungerCalculatorCaller;
    useHunger(period);
  });
}

void PassengerFeedBackController::makeHungerCheckingCompletelyDisable() {
  // Nothing in this class clears the flag again. A restart still pending after a meal reaches
  // useHunger, finds the flag and returns without timers.
  nowMakeHungerDisable = true;
  setHungerTint(platform::colors::white);
  cancelInvoke("hungerCalculator");
  cancelInvoke("hungerFeedBacks");
  checkHunger = false;
}

void PassengerFeedBackController::restartBubble(const char* id) {
  if (psngrFeedBacksMsgsDt) platform::AuthoredTween::restartById(psngrFeedBacksMsgsDt->gameObject(), id);
}

void PassengerFeedBackController::showPassengerMsg(const std::string& Msg) {
  if (auto* chat = PassengerMsgsController::instance.get()) chat->createNewPassengerMsg(Msg);
  // The hide left over from an earlier message would cut this one short; cancelling it gives each
  // new message its full 5 s.
  cancelInvoke("hidePassengerMsg");
  if (psngrFeedBacksMsgsText) psngrFeedBacksMsgsText->setText(Msg);
  restartBubble("psf11");
  invoke("hidePassengerMsg", 5.0f, [this] { restartBubble("psf22"); });
}

void PassengerFeedBackController::driverMsg(const std::string& Msg) {
  if (auto* chat = PassengerMsgsController::instance.get()) chat->createNewDriverMsg(Msg);
}

// Reads the satisfaction when the message is due, so the tone fits the value after the deduction
// and after anything that changed it in the 2 s between.
void PassengerFeedBackController::showNegMsg() {
  if (satisfactionPercent >= 80)
    showPassengerMsg(pick(kNegHigh));
  else if (satisfactionPercent >= 30)
    showPassengerMsg(pick(kNegMid));
  else
    showPassengerMsg(pick(kNegLow));
  invoke("showDriverFeelingSorryMsgs", 1.0f, [this] { showDriverFeelingSorryMsgs(); });
}

void PassengerFeedBackController::showDriverFeelingSorryMsgs() {
  // Draws from 0 to 6 for five apologies, so on 5 and 6 the driver stays silent.
  const int n = engine::Random::range(0, 7);
  if (n < static_cast<int>(kSorry.size())) driverMsg(kSorry[static_cast<std::size_t>(n)]);
}

// Below 30 the passengers say nothing, even after a reward.
void PassengerFeedBackController::showPostiveMsg() {
  if (satisfactionPercent >= 80)
    showPassengerMsg(pick(kPosHigh));
  else if (satisfactionPercent >= 30)
    showPassengerMsg(pick(kPosMid));
}

void PassengerFeedBackController::showDriverStartingMSgs() { driverMsg(pick(kGreetings)); }

void PassengerFeedBackController::givePointsIfNoPointsDeducted() {
  if (!passengersSeated()) return;
  engine::Log::error("Points given After Some time");
  if (auto* p = PointsController::instance.get()) {
    p->myPoints += 200;
    p->setPoints();
  }
  // Calls the step directly, so the reward applies at once and incrementsRequested does not count
  // it.
  incrementPassengersSatisfactionPointFun();
}
