/*
 * Compares the player vehicle's speed with speedLimit each frame and turns going over it into a
 * warning and, if that lasts, a fine. playTween remembers that the warning is on, so the timer
 * starts once per warning and not once per frame. fineGiven blocks a new timer until
 * resetFineGiven() clears it, which also ends the warning so that update() can begin a fresh one.
 */
#include "driving/car_speed_fine_checker.h"

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "platform/vehicle_physics.h"
#include "route/message_system_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"

void CarSpeedFineChecker::setSpeedLimitSign() {
  const char* text = nullptr;
  const std::string* sprite = nullptr;
  switch (speedLimit) {
  case 50: sprite = &speedLimit50, text = "5 0"; break;
  case 80: sprite = &speedLimit80, text = "8 0"; break;
  case 100: sprite = &speedLimit100, text = "1 0 0"; break;
  default: return; // any other limit keeps the sign as it is
  }
  if (SpeedLimitSign) SpeedLimitSign->sprite = *sprite;
  if (speedText) speedText->setText(text);
}

float CarSpeedFineChecker::currentSpeedKmh() const {
  const engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  return v ? v->speedKmh() : 0.0f;
}

// The fire truck, the instant-boarding levels and the old truck drive without the speed check.
bool CarSpeedFineChecker::checksSpeed() const {
  if (GameControllerScript::isOldTruckLevel) return false;
  const GameControllerScript* flow = GameControllerScript::instance.get();
  // Without a game controller or a level the check stays on.
  const Level* level = flow ? flow->level.get() : nullptr;
  return !(level && (level->isFireTruckLevel || level->instanBoadAtStart));
}

void CarSpeedFineChecker::update() {
  setSpeedLimitSign();
  if (!checksSpeed()) return;
  const float speed = currentSpeedKmh();
  const float limit = static_cast<float>(speedLimit);
  // A speed exactly at the limit changes nothing: a warning neither starts nor ends there.
  if (speed > limit && !playTween) {
    startWarning();
    if (!fineGiven) invoke("giveFine", kGraceSeconds, [this] { giveFine(); });
  } else if (speed < limit && playTween) {
    cancelInvoke("giveFine");
    stopWarning();
  }
}

void CarSpeedFineChecker::startWarning() {
  playTween = true;
  if (SpeedLimitSignDTween) SpeedLimitSignDTween->restart();
  if (mydt) mydt->restart();
}

void CarSpeedFineChecker::stopWarning() {
  playTween = false;
  if (SpeedLimitSignDTween) SpeedLimitSignDTween->pause();
  if (mydt) mydt->pause();
  // A paused flash can stop on any colour, so both images go back to white.
  if (SpeedLimitSign) SpeedLimitSign->color = platform::colors::white;
  if (dashBoardImage) dashBoardImage->color = platform::colors::white;
}

void CarSpeedFineChecker::giveFine() {
  if (!(currentSpeedKmh() > static_cast<float>(speedLimit))) return;
  if (auto* messages = MessageSystemController::instance.get())
    messages->ShowFineMessage("Over Speeding Fine: -50pts", 1.0f, 2.5f);
  if (auto* points = PointsController::instance.get()) points->DecPoints(kOverSpeedFine);
  const auto* seats = PassengerEnterExitController::instance.get();
  auto* passengers = PassengerFeedBackController::insatnce.get();
  if (seats && passengers && seats->TotalPassengerSittingInBus > 0) passengers->deductPassengersSatisfactionPoint(0.0f);
  fineGiven = true;
  invoke("resetFineGiven", kFineCooldownSeconds, [this] { resetFineGiven(); });
}

// Clearing playTween lets a bus that never slowed down be warned again. At 60 in a 50 zone from
// second 0, the fine comes at 5 s, this reset at 15 s and the next fine about 5 s after that.
void CarSpeedFineChecker::resetFineGiven() {
  fineGiven = false;
  cancelInvoke();
  stopWarning();
}
