#include "traffic/red_light_status.h"

#include <algorithm>

#include "platform/paths.h"
#include "platform/physics.h"
#include "traffic/car_ai_controller.h"
#include "traffic/traffic_light_junction.h"

namespace {

// The car's walker: the one its controller drives, else the one on its object.
platform::PathWalker* walkerOf(CarAiController& car) {
  if (car.refSplineScrpt) return car.refSplineScrpt.get();
  return car.getComponent<platform::PathWalker>();
}

// The AI car a collider belongs to: its own object when tagged, else the body it rides on.
CarAiController* carOf(engine::Collider& other) {
  engine::GameObject* object = &other.gameObject();
  if (!object->compareTag(CarAiController::kTag)) {
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body || !body->gameObject().compareTag(CarAiController::kTag)) return nullptr;
    object = &body->gameObject();
  }
  return object->getComponentInParent<CarAiController>();
}

} // namespace

int RedLightStatus::defineLayer() {
  const int layer = engine::LayerMask::nameToLayer(kLayer);
  if (layer >= 0) return layer;
  engine::LayerMask::define(kLayerIndex, kLayer);
  return kLayerIndex;
}

void RedLightStatus::awake() {
  line_ = getComponent<engine::Collider>();
  // A line opened before it woke (its crossing switched off at once) keeps its trigger off.
  if (line_) line_->setEnabled(holding_);
}

void RedLightStatus::onDisable() { resumeAllVehicle(); }

float RedLightStatus::holdSeconds() const {
  if (TrafficLightJunction::instance)
    return TrafficLightJunction::instance->TimeForSignalToRemainGreenInSeconds + 15.0f;
  return holdSecondsWithoutJunction;
}

void RedLightStatus::lightOnly(int index) {
  disableAllLights();
  if (index >= 0 && index < static_cast<int>(Lights.size()) && Lights[static_cast<size_t>(index)])
    Lights[static_cast<size_t>(index)]->setActive(true);
}

double RedLightStatus::closedSeconds() const { return engine::Time::time() - closedAt_; }

void RedLightStatus::setOpen(bool open) {
  if (!open && !holding_) closedAt_ = engine::Time::time();
  holding_ = !open;
  if (line_) line_->setEnabled(!open);
}

void RedLightStatus::enableRed() {
  red_ = true;
  lightOnly(0);
  setOpen(false);
}

void RedLightStatus::enableYellow() {
  red_ = false;
  lightOnly(1);
  setOpen(false);
}

void RedLightStatus::enableGreen() {
  red_ = false;
  lightOnly(2);
  setOpen(true);
  resumeAllVehicle();
}

void RedLightStatus::disableAllLights() {
  for (const auto& lamp : Lights)
    if (lamp) lamp->setActive(false);
}

void RedLightStatus::switchOff() {
  red_ = false;
  disableAllLights();
  setOpen(true);
  resumeAllVehicle();
}

// A released car always senses again: one held within its first second, before its own timer
// switched its sensing on, would otherwise get back the "off" it had then and drive on blind.
void RedLightStatus::resumeAllVehicle() {
  // Taken first: resuming a car may run code that reaches this line again.
  std::vector<engine::Ref<CarAiController>> held;
  held.swap(stopedVehivleList);
  std::vector<SuspendedSensing> suspended;
  suspended.swap(suspended_);
  for (const SuspendedSensing& s : suspended)
    if (CarAiController* car = s.car.get(); car && !car->isCollided) car->startChecking = true;
  for (const auto& ref : held) {
    CarAiController* car = ref.get();
    if (!car || car->gameObject().destroyPending() || car->isCollided) continue;
    if (platform::PathWalker* walker = walkerOf(*car)) walker->resume();
    car->startSpeedInc();
  }
}

void RedLightStatus::restoreSensing(unsigned hold) {
  const auto it =
      std::find_if(suspended_.begin(), suspended_.end(), [hold](const SuspendedSensing& s) { return s.hold == hold; });
  if (it == suspended_.end()) return; // released at green already
  if (CarAiController* car = it->car.get(); car && !car->isCollided) car->startChecking = true;
  suspended_.erase(it);
}

void RedLightStatus::hold(CarAiController& car, platform::PathWalker& walker) {
  const float seconds = holdSeconds();
  walker.pause(seconds);
  const bool known = std::any_of(stopedVehivleList.begin(), stopedVehivleList.end(),
                                 [&car](const engine::Ref<CarAiController>& r) { return r.get() == &car; });
  if (known) return;
  stopedVehivleList.emplace_back(&car);
  const unsigned id = ++holds_;
  suspended_.push_back({&car, car.startChecking, id});
  car.startChecking = false;
  // The walker goes on by itself when the hold runs out; its sensing comes back with it.
  invoke("restoreSensing", seconds, [this, id] { restoreSensing(id); });
}

void RedLightStatus::onTriggerEnter(engine::Collider& other) {
  // Contacts also reach a disabled behaviour; only a live, closed line holds.
  if (!holding_ || !isActiveAndEnabled() || !line_ || !line_->enabled()) return;
  // A car's own trigger zones reach past its body (into the next lane): only the body counts.
  if (other.isTrigger()) return;
  CarAiController* car = carOf(other);
  if (!car || car->isCollided) return;
  // A car whose middle is past the line when it closes is already crossing: it goes on.
  if (transform().inverseTransformPoint(car->transform().position()).z > 0) return;
  if (platform::PathWalker* walker = walkerOf(*car)) hold(*car, *walker);
}
