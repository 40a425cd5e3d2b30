/*
 * Runs a stop as a chain of timed steps: CompleteLevel freezes the bus and starts the glide,
 * setPath sends the passengers walking, closeBusDoor counts them, and callPasngrPickedEvent hands
 * the bus back. The chain moves on only when callCounter equals the size of passenegrsList, so the
 * bus stays frozen until then. The reached flag lets the arrival happen once. The other methods
 * are separate hooks for hunger, HUD and level end, which act on shared singletons and skip those
 * that are absent.
 */
#include "route/bus_stop_parking.h"

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/points_controller.h"
#include "driving/cruise_controller.h"
#include "platform/tween.h"
#include "route/career_arrow_system.h"
#include "route/distance_calculator.h"
#include "route/message_system_controller.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"

namespace {
void setActive(const engine::Ref<engine::GameObject>& g, bool on) {
  if (g) g->setActive(on);
}
void setHungerText(const char* text) {
  if (auto* pf = PassengerFeedBackController::insatnce.get())
    if (pf->PassengersHungerPercentText) pf->PassengersHungerPercentText->setText(text);
}
} // namespace

// The search starts at the collider that entered and goes up, because the body may sit on a
// parent. Once player is set its result is final, even when null: controller is not tried after
// it.
engine::Rigidbody* BusStopParking::playerBody() const {
  if (player) return player->gameObject().getComponentInParent<engine::Rigidbody>(true);
  if (controller) return controller->rigidbody();
  return nullptr;
}

void BusStopParking::onTriggerEnter(engine::Collider& other) {
  if (reached || !other.compareTag("Player")) return;
  player = &other.transform();
  CompleteLevel();
}

void BusStopParking::CompleteLevel() {
  if (reached) return;
  controller = engine::VehiclePhysics::playerVehicle();
  // Called without a trigger entry, there is no collider to start from, so the player vehicle's
  // transform takes its place.
  if (!player && controller) player = &controller->transform();
  if (auto* cruise = CruiseController::instance.get()) cruise->disableCruiseControl();
  if (auto* gc = GameControllerScript::instance.get()) {
    setActive(gc->hudPanel, false);
    setActive(gc->topBottomBar, true);
  }
  if (engine::Rigidbody* body = playerBody()) {
    // A kinematic body ignores forces, so physics does not work against the two tweens below. It
    // stays that way until callPasngrPickedEvent.
    body->setKinematic(true);
    engine::Transform& bus = body->transform();
    const engine::Vec3 here = transform().position();
    // The bus keeps its own height: with the stop at (10, 0, 40) and the bus at y 1.5, the target
    // is (10, 1.5, 40).
    platform::Tweener::move(bus, {here.x, bus.position().y, here.z}, 1.0f);
    platform::Tweener::rotate(bus, transform().eulerAngles(), 1.0f);
  }
  reached = true;
  if (auto* bus = PassengerEnterExitController::instance.get()) bus->OpenDoor(1.0f);
  if (auto* fb = MMAllFeedBacksManager::instance.get()) fb->CheckPointFeedback.invoke();
  // 1.2 seconds outlast the one-second glide, so the passengers set off towards a bus that has
  // come to rest.
  invoke("setPath", 1.2f, [this] { setPath(); });
  onDoneParking.invoke();
  setActive(Arrow, false);
}

void BusStopParking::setPath() {
  // Nobody to count would hold the bus for good: a stop without passengers closes at once, as
  // after its last passenger.
  if (passenegrsList.empty()) {
    // closeBusDoor increments before it compares, so -1 becomes 0 and equals the size of the empty
    // list.
    callCounter = -1;
    closeBusDoor();
    return;
  }
  somePassengersNeedToGetOut = false;
  for (const auto& p : passenegrsList)
    if (p && p->ExitPassenger) somePassengersNeedToGetOut = true;
  // Leaving passengers go first and the boarding ones follow two seconds later. The gap is a plain
  // timer: setPath1 does not wait for the first group to finish.
  if (somePassengersNeedToGetOut) {
    for (const auto& p : passenegrsList)
      if (p && p->ExitPassenger) p->setPath();
    invoke("setPath1", 2.0f, [this] { setPath1(); });
  } else {
    for (const auto& p : passenegrsList)
      if (p) p->setPath();
  }
}

void BusStopParking::setPath1() {
  for (const auto& p : passenegrsList)
    if (p && !p->ExitPassenger) p->setPath();
}

void BusStopParking::closeBusDoor() {
  ++callCounter;
  // With three passengers the first two calls return here and the third closes the doors. A fourth
  // would also return, since the test is for equality and the counter is not reset.
  if (callCounter != static_cast<int>(passenegrsList.size())) return;
  if (passenegrsList.empty()) callCounter = 0;
  if (auto* bus = PassengerEnterExitController::instance.get()) bus->CloseDoor(0.5f);
  invoke("callPasngrPickedEvent", 1.5f, [this] { callPasngrPickedEvent(); });
  if (isReataurant) setHungerText("0%");
}

void BusStopParking::callPasngrPickedEvent() {
  if (auto* gc = GameControllerScript::instance.get()) {
    setActive(gc->hudPanel, true);
    setActive(gc->topBottomBar, false);
  }
  if (engine::Rigidbody* body = playerBody()) body->setKinematic(false);
  // A restaurant stop earns nothing here, because AfterRestaurantPicking awards the same
  // pointsToIncrement.
  if (!isReataurant) {
    auto* pf = PassengerFeedBackController::insatnce.get();
    if (pf) pf->incrementPassengersSatisfactionPoint(0.5f);
    if (auto* points = PointsController::instance.get()) points->IncPoints(pointsToIncrement);
    if (pf) pf->showDriverStartingMSgs();
  }
  onPassengerPickedSucessFully.invoke();
}

void BusStopParking::showHudMenu(bool on) {
  auto* gc = GameControllerScript::instance.get();
  if (!gc) return;
  if (on)
    setActive(gc->hudPanel, true);
  else
    setActive(gc->topBottomBar, true);
}

void BusStopParking::AfterRestaurantPicking() {
  auto* pf = PassengerFeedBackController::insatnce.get();
  if (pf) pf->restaurantSucessfullyEating();
  setHungerText("0%");
  if (auto* points = PointsController::instance.get()) points->IncPoints(pointsToIncrement);
  if (auto* msg = MessageSystemController::instance.get())
    msg->ShowInfoMessage("Well done! Passengers are satisfied now: +" + std::to_string(pointsToIncrement), 1.0f, 2.5f);
  if (pf) pf->checkHunger = true;
}

// Clears the hunger and leaves its checking off until startCheckingUseHunger or
// AfterRestaurantPicking turns it on again.
void BusStopParking::updateHungerValues() {
  auto* pf = PassengerFeedBackController::insatnce.get();
  if (!pf) return;
  pf->checkHunger = false;
  setHungerText("0%");
  pf->hungerPercent = 0;
  if (pf->hungerImage) pf->hungerImage->color = platform::colors::white;
}

void BusStopParking::startCheckingUseHunger() {
  auto* pf = PassengerFeedBackController::insatnce.get();
  if (!pf) return;
  pf->checkHunger = true;
  // One is the fallback period when there is no game controller or no level to read it from.
  float period = 1.0f;
  if (auto* gc = GameControllerScript::instance.get())
    if (gc->level) period = gc->level->hungerCalculatorCaller;
  pf->useHunger(period);
}

void BusStopParking::makeHungerCheckingDisable() {
  if (auto* pf = PassengerFeedBackController::insatnce.get()) pf->makeHungerCheckingCompletelyDisable();
}

void BusStopParking::levelClear(float time) {
  // The callback captures nothing and looks the controller up when it fires, so it does not depend
  // on this stop.
  invoke("levelClear", time, [] {
    if (auto* gc = GameControllerScript::instance.get()) {
      setActive(gc->topBottomBar, false);
      gc->LevelClear();
    }
  });
}

void BusStopParking::deleteBus() {
  if (auto* v = engine::VehiclePhysics::playerVehicle()) v->gameObject().setActive(false);
  // ToggleRecord also takes the new vehicle's position as its starting point, so the jump from the
  // old vehicle to the new one is not counted as distance travelled.
  invoke("setNewVehItems", 1.0f, [] {
    if (auto* d = DistanceCalculator::instance.get()) d->ToggleRecord();
    if (auto* a = CareerArrowSystem::instance.get()) a->FindPlayer();
  });
}

void BusStopParking::fireTruckPlayCutSceneOfWater() {
  if (auto* bus = PassengerEnterExitController::instance.get()) bus->playableDirectorOfTruckWaterThrowing.invoke();
}
