/*
 * Each frame update first adds bought fuel while fillFuelNow is set, then draws the tank fraction
 * and checks it for warnings and an empty tank. Opening the menu kills the engine, stops the
 * traffic and notes the player's points; the start and stop buttons only switch the flow. The
 * price is counted during filling but taken in continueDrive, which also undoes what the pump, the
 * menu and the empty tank changed: the frozen bus, the halted traffic, the hidden HUD and the
 * warning flags. The emergency path charges its fee separately, before its cutscene and truck.
 */
#include "driving/fuel_bar_controller.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "driving/fuel_refiller.h"
#include "platform/physics.h"
#include "route/message_system_controller.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_feedback_controller.h"
#include "traffic/my_traffic_controller.h"

namespace {

constexpr float kWarningSeconds = 4.0f;
constexpr float kFullTankSeconds = 4.0f;
// Shorter than the full-tank message, which stays readable for about 2 seconds after the menu has
// closed.
constexpr float kCloseAfterFullSeconds = 2.0f;
constexpr float kFreezeDelaySeconds = 0.5f;
constexpr float kCutSceneDelaySeconds = 2.0f;
constexpr float kServiceMessageSeconds = 3.5f;
constexpr std::array<const char*, 3> kFullTankMessages = {"Fuel Tank is full.", "Fuel Tank is topped up.",
                                                          "Fuel Tank is full now."};

void message(const std::string& text, float hideAfter) {
  if (auto* m = MessageSystemController::instance.get()) m->ShowInfoMessage(text, 0.0f, hideAfter);
}

void playRefillFeedback() {
  if (auto* f = MMAllFeedBacksManager::instance.get()) f->FuelRefillFeedBack.play();
}

// Decides both whether the cutscene surroundings are created and whether they are destroyed.
// Without a controller or a level the answer is no.
bool cutSceneNeedsEnvironment() {
  const GameControllerScript* gc = GameControllerScript::instance.get();
  const Level* level = gc ? gc->level.get() : nullptr;
  return level && (level->isHighway || level->isHillStation);
}

} // namespace

void FuelBarController::awake() { instance = this; }

void FuelBarController::onDestroy() {
  // Another bar may have registered itself since; its entry must survive the end of this one.
  if (instance.get() == this) instance.reset();
}

std::string FuelBarController::litresText(float litres) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f ltr", static_cast<double>(litres));
  return buf;
}

int FuelBarController::priceOf(float litres) {
  // Priced from the hundredths of a litre the menu shows, in whole numbers: a float sum of
  // frame steps that reads 2.00 would otherwise round up to one point too many.
  const long centilitres = std::lround(static_cast<double>(litres) * 100.0);
  // Adding 99 rounds a started point up: 2.00 litres give 1099 / 100 = 10 points, 2.01 give 1104 /
  // 100 = 11.
  return static_cast<int>((centilitres * kPointsPerLitre + 99) / 100);
}

void FuelBarController::setFuelAtStart(float val) {
  // The old trucks have no gauge and no way to refuel, so a part-filled tank would strand them.
  if (GameControllerScript::isOldTruckLevel) return;
  if (auto* v = engine::VehiclePhysics::playerVehicle()) v->setFuelTank(val * v->tankCapacity());
}

void FuelBarController::update() {
  if (GameControllerScript::isOldTruckLevel) return;
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return;
  // Refilling comes before the gauge is read, so the bars already show the fuel added in this
  // frame.
  if (fillFuelNow) refill(*v, engine::Time::deltaTime());
  const float f = v->fuelTank() / v->tankCapacity();
  if (fuelBar) fuelBar->setFillAmount(f);
  if (fuelBar1) fuelBar1->setFillAmount(f);
  checkGauge(f);
}

// At most one branch runs per frame, and each flag lets its branch run once until continueDrive
// clears it. At 0.25 only the first warning comes. A tank found at 0 gives the three warnings on
// three successive frames and opens the emergency panel on the fourth, because a spent flag lets
// the chain fall through to the next level.
void FuelBarController::checkGauge(float f) {
  if (f <= kWarningLevels[0] && !giveWarningMsg1) {
    giveWarningMsg1 = true;
    message(kLowFuelMessage, kWarningSeconds);
  } else if (f <= kWarningLevels[1] && !giveWarningMsg2) {
    giveWarningMsg2 = true;
    message(kLowFuelMessage, kWarningSeconds);
  } else if (f <= kWarningLevels[2] && !giveWarningMsg3) {
    giveWarningMsg3 = true;
    message(kLowFuelMessage, kWarningSeconds);
  } else if (f <= 0.0f && !showFuelRefillCanvas) {
    showFuelRefillCanvas = true;
    if (EmergencyFuelRefillCanvas) EmergencyFuelRefillCanvas->setActive(true);
    if (auto* gc = GameControllerScript::instance.get())
      if (gc->hudPanel) gc->hudPanel->setActive(false);
    showBars(true);
    // The panel and the halted traffic come at once, but the bus may roll on for half a second
    // before its body is held.
    invoke("disableVehicleAfterTime", kFreezeDelaySeconds, [this] { disableVehicleAfterTime(); });
    setTraffic(false);
  }
}

void FuelBarController::refill(engine::VehiclePhysics& v, float dt) {
  if (v.fuelTank() >= v.tankCapacity()) {
    // Cleared first, or each following frame would send the message and schedule the close again.
    fillFuelNow = false;
    message(kFullTankMessages[static_cast<size_t>(engine::Random::range(0, 3))], kFullTankSeconds);
    invoke("continueDrive", kCloseAfterFullSeconds, [this] { continueDrive(); });
    return;
  }
  // fuel counts litres for the display and the price, apart from the tank's own level. At the
  // default 0.1 a second adds 0.1 litre here and 0.1 / 40 = 0.0025 to the tank below.
  fuel += fuelIncrementer * dt;
  pointsToMinus = priceOf(fuel);
  if (ltrText) ltrText->setText(litresText(fuel));
  if (pointsText) pointsText->setText(std::to_string(pointsToMinus) + " pts");
  // A preview from the balance noted when the menu opened: with 100 points and 2.00 litres it
  // reads 90, while the real balance is untouched until continueDrive.
  if (points) points->setText("Points: " + std::to_string(orignalPoints - pointsToMinus));
  v.setFuelTank(v.fuelTank() + fuelIncrementer / kLitresPerTank * dt);
}

void FuelBarController::showFuelRefillingMenu1(FuelRefiller& fuelPump) {
  // Kept so that continueDrive can start this pump's cool-down. Opening the menu directly sets no
  // pump.
  fuelPumpRefillerObj = fuelPump;
  showFuelRefillingMenu();
}

void FuelBarController::showFuelRefillingMenu() {
  showBars(true);
  resetMenuTexts();
  pointsToMinus = 0;
  playRefillFeedback();
  if (auto* v = engine::VehiclePhysics::playerVehicle()) v->killEngine();
  orignalPoints = PointsController::instance ? PointsController::instance->myPoints : 0;
  if (points) points->setText("Points: " + std::to_string(orignalPoints));
  onMenuShowingEvent.invoke();
  if (auto* pf = PassengerFeedBackController::insatnce.get()) {
    pf->cancelInvokeOfAlwaysGivePoints();
    // Saved before it is switched off, so continueDrive restores the passengers' earlier setting
    // and does not turn hunger on where it was off.
    hungerWasOn_ = pf->checkHunger;
    pf->checkHunger = false;
  }
  // The traffic stands still with the bus while it refuels.
  setTraffic(false);
}

void FuelBarController::startRefillingByButton() {
  fillFuelNow = true;
  if (dtOfPointsText) {
    dtOfPointsText->restart();
    if (engine::Transform* highlight =
            dtOfPointsText->transform().childCount() > 0 ? dtOfPointsText->transform().child(0) : nullptr)
      highlight->gameObject().setActive(true);
  }
  if (StartRefillButton) StartRefillButton->setActive(false);
  if (StopRefillButton) StopRefillButton->setActive(true);
}

// Stopping is a pause in the purchase: fuel and pointsToMinus stay, so another start continues the
// same count. continueDrive also calls this to put the buttons back.
void FuelBarController::stopRefillingByButton() {
  if (dtOfPointsText) {
    dtOfPointsText->pause();
    if (engine::Transform* highlight =
            dtOfPointsText->transform().childCount() > 0 ? dtOfPointsText->transform().child(0) : nullptr)
      highlight->gameObject().setActive(false);
  }
  fillFuelNow = false;
  if (StartRefillButton) StartRefillButton->setActive(true);
  if (StopRefillButton) StopRefillButton->setActive(false);
}

void FuelBarController::continueDrive() {
  // The button and the close after a full tank may both come: the drive goes on once.
  cancelInvoke("continueDrive");
  showBars(false);
  // The empty tank hid the HUD; driving on needs it back.
  if (auto* gc = GameControllerScript::instance.get())
    if (gc->hudPanel) gc->hudPanel->setActive(true);
  setTraffic(true);
  if (auto* pf = PassengerFeedBackController::insatnce.get()) pf->checkHunger = hungerWasOn_;
  if (auto* pump = fuelPumpRefillerObj.get()) pump->reSetfuelRefiller();
  fuelPumpRefillerObj.reset();
  // Driving on in mid-fill must also end the flow and leave the Start button showing for the next
  // menu.
  stopRefillingByButton();
  // The count starts again at a hundredth of a litre, although the menu text reads 0.
  fuel = 0.01f;
  resetMenuTexts();
  playRefillFeedback();
  if (auto* v = engine::VehiclePhysics::playerVehicle()) startRoutine(v->startEngineRoutine());
  onMenuHidingEvent.invoke();
  setFrozen(false);
  // The fuel is paid for here, once; the amount is then zeroed so that a further call takes
  // nothing.
  if (auto* p = PointsController::instance.get()) p->DecPoints(pointsToMinus);
  pointsToMinus = 0;
  // Re-arms the gauge for the fuel now in the tank: driving on at 0.15 brings the first two
  // warnings again.
  giveWarningMsg1 = giveWarningMsg2 = giveWarningMsg3 = false;
  showFuelRefillCanvas = false;
  if (EmergencyFuelRefillCanvas) EmergencyFuelRefillCanvas->setActive(false);
  if (emergencyTruckRef) engine::destroy(emergencyTruckRef.get());
  emergencyTruckRef.reset();
}

void FuelBarController::deductServiceChargesAndShowCutScene() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (cutSceneNeedsEnvironment() && cutSceneEnvrt && v)
    EnvInstantiated = &engine::instantiate(*cutSceneEnvrt, v->transform().position(), v->transform().rotation());
  // The bus must stand still through the delay, because playCutScene reads its position only then
  // and the surroundings are already placed at the present one.
  setFrozen(true);
  if (EmergencyFuelRefillCanvas) EmergencyFuelRefillCanvas->setActive(false);
  if (auto* p = PointsController::instance.get()) p->DecPoints(serviceCharge);
  invoke("playCutScene", kCutSceneDelaySeconds, [this] { playCutScene(); });
  message("Service charges of " + std::to_string(serviceCharge) + " pts deducted.", kServiceMessageSeconds);
}

void FuelBarController::playCutScene() {
  if (!cutScenceForFuel) return;
  // The cutscene is laid out around the bus: it plays where the bus stands.
  if (auto* v = engine::VehiclePhysics::playerVehicle()) {
    cutScenceForFuel->transform().setPosition(v->transform().position());
    cutScenceForFuel->transform().setRotation(v->transform().rotation());
  }
  cutScenceForFuel->setActive(true);
}

void FuelBarController::generateFuelTruckNearPlayer() {
  // Tests the same condition as the creation. The surroundings go before the early return below,
  // so they are cleared even when no truck can be made.
  if (cutSceneNeedsEnvironment() && EnvInstantiated) engine::destroy(EnvInstantiated.get());
  EnvInstantiated.reset();
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v || !emergencyTruckPrefab) return;
  engine::GameObject& truck =
      engine::instantiate(*emergencyTruckPrefab, v->transform().position(), v->transform().rotation());
  truck.transform().setLocalScale(engine::Vec3(kTruckScale));
  // Created in the bus's own pose, then moved 20 units along its forward axis, so it stands ahead
  // facing the same way.
  truck.transform().setPosition(truck.transform().position() + truck.transform().forward() * kTruckAhead);
  // Kept for continueDrive, which destroys the truck when the drive goes on.
  emergencyTruckRef = truck;
}

void FuelBarController::disableVehicleAfterTime() { setFrozen(true); }

// A kinematic body ignores forces and gravity, so the bus holds its place until this is called
// with false. Without a vehicle or a body nothing happens.
void FuelBarController::setFrozen(bool frozen) {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (auto* rb = v ? v->getComponentInParent<engine::Rigidbody>() : nullptr) rb->setKinematic(frozen);
}

void FuelBarController::setTraffic(bool on) {
  if (auto* traffic = MyTrafficController::instance.get()) traffic->gameObject().setActive(on);
}

void FuelBarController::showBars(bool on) {
  if (auto* gc = GameControllerScript::instance.get())
    if (gc->topBottomBar) gc->topBottomBar->setActive(on);
}

void FuelBarController::resetMenuTexts() {
  if (ltrText) ltrText->setText(" 0 ltr");
  if (pointsText) pointsText->setText("0 pts");
}
