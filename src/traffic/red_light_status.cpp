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

void RedLightStatus::awake() { line_ = getComponent<engine::Collider>(); }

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

void RedLightStatus::setOpen(bool open) {
  holding_ = !open;
  if (line_) line_->setEnabled(!open);
}

void RedLightStatus::enableRed() {
  lightOnly(0);
  setOpen(false);
}

void RedLightStatus::enableYellow() {
  lightOnly(1);
  setOpen(false);
}

void RedLightStatus::enableGreen() {
  lightOnly(2);
  setOpen(true);
  resumeAllVehicle();
}

void RedLightStatus::disableAllLights() {
  for (const auto& lamp : Lights)
    if (lamp) lamp->setActive(false);
}

void RedLightStatus::switchOff() {
  disableAllLights();
  setOpen(true);
  resumeAllVehicle();
}

void RedLightStatus::resumeAllVehicle() {
  // Taken first: resuming a car may run code that reaches this line again.
  std::vector<engine::Ref<CarAiController>> held;
  held.swap(stopedVehivleList);
  for (const auto& ref : held) {
    CarAiController* car = ref.get();
    if (!car || car->gameObject().destroyPending() || car->isCollided) continue;
    if (platform::PathWalker* walker = walkerOf(*car)) walker->resume();
    car->startSpeedInc();
  }
}

void RedLightStatus::onTriggerEnter(engine::Collider& other) {
  // Contacts also reach a disabled behaviour; only a live, closed line holds.
  if (!holding_ || !isActiveAndEnabled() || !line_ || !line_->enabled()) return;
  CarAiController* car = carOf(other);
  if (!car) return;
  platform::PathWalker* walker = walkerOf(*car);
  if (!walker) return;
  walker->pause(holdSeconds());
  const bool known = std::any_of(stopedVehivleList.begin(), stopedVehivleList.end(),
                                 [car](const engine::Ref<CarAiController>& r) { return r.get() == car; });
  if (!known) stopedVehivleList.emplace_back(car);
}
