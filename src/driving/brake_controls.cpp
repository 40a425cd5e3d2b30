/*
 * Handles three separate controls: a press flag for the brake button, a brake bar that can cost a
 * fine, and a pedal that sets gas and brake input. For the bar, brakePressing only sets
 * applyBrakes; update then does the work each frame until the brake is released or the bus is
 * slow.
 */
#include "driving/brake_controls.h"

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "platform/tween.h"
#include "route/message_system_controller.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"

void BrakeButton::StartBrake() {
  if (!carCont) {
    carCont = engine::VehiclePhysics::playerVehicle();
    carBody = carCont ? carCont->rigidbody() : nullptr;
  }
  engine::VehiclePhysics* car = carCont.get();
  // At 2 km/h or less, or with automatic reverse on, the press leaves the flag as it was.
  if (car && car->speedKmh() > 2.0f && !engine::VehicleSettings::global().autoReverse) hasBeenPressed = true;
}

void BrakeControllerForBusSimulator::tweenBar(float to, float duration) {
  platform::Slider* bar = brakeBarSlider.get();
  if (!bar) return;
  // Ends the bar's running tween first, so that a rise and a fall never pull at it together.
  platform::Tweener::killTarget(bar);
  // The callbacks run on later frames, so they hold a Ref and test it before touching the slider.
  engine::Ref<platform::Slider> ref(bar);
  platform::Tweener::to([ref] { return ref ? ref->value() : 0.0f; },
                        [ref](float v) {
                          if (ref) ref->setValue(v);
                        },
                        to, duration, bar);
}

void BrakeControllerForBusSimulator::brakeNotPressing() {
  applyBrakes = false;
  tweenBar(0.0f, 1.2f);
}

void BrakeControllerForBusSimulator::update() {
  engine::VehiclePhysics* car = engine::VehiclePhysics::playerVehicle();
  PassengerEnterExitController* seats = PassengerEnterExitController::instance.get();
  GameControllerScript* flow = GameControllerScript::instance.get();
  MMAllFeedBacksManager* feedbacks = MMAllFeedBacksManager::instance.get();
  MessageSystemController* messages = MessageSystemController::instance.get();
  PointsController* points = PointsController::instance.get();
  PassengerFeedBackController* passengers = PassengerFeedBackController::insatnce.get();
  // Without any one of these nothing below runs, not even the release at low speed.
  if (!car || !seats || !flow || !flow->level || !feedbacks || !messages || !points || !passengers) return;
  if (!applyBrakes) return;
  // Slowing to 5 km/h counts as letting go: the bar falls back, and brakePressing must be called
  // again to raise it.
  if (car->speedKmh() <= kMinimumSpeed) {
    brakeNotPressing();
    return;
  }
  const float bar = brakeBarSlider ? brakeBarSlider->value() : 0.0f;
  // One fine per 3 s: fineGiven blocks the next until the delayed call clears it, after which a
  // brake still held with the bar above 0.72 is fined again.
  if (!GameControllerScript::isOldTruckLevel && seats->TotalPassengerSittingInBus > 0 && !fineGiven &&
      bar > kFineBarLevel) {
    if (flow->level->isKidsLevel)
      feedbacks->HardBrakeFineForChildrenFeedback.play();
    else
      feedbacks->HardBrakeFineForAdultFeedback.play();
    messages->ShowFineMessage("Hard Bake Fine: -200pts", 1.0f, 2.5f);
    points->DecPoints(kHardBrakeFine);
    passengers->deductPassengersSatisfactionPoint(0.0f);
    fineGiven = true;
    invoke("enableBackFineChecker", 3.0f, [this] { enableBackFineChecker(); });
  }
  // Restarted every frame, so the bar climbs while the pedal is held.
  tweenBar(1.0f, 2.0f);
}

void SteeringController::pointerDown(engine::Vec2) {
  gasInput = 1.0f;
  brakeInput = 0.0f;
}

void SteeringController::pointerUp(engine::Vec2, bool) {
  // The haptic runs only when the brake goes from off to on, so a second release without a press
  // between is silent.
  if (brakeInput == 0.0f) hapticFeedback.invoke();
  brakeInput = 1.0f;
  gasInput = 0.0f;
}
