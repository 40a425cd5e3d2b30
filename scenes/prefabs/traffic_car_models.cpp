#include "scenes/prefabs/traffic_car_models.h"

namespace scenes {

// Filled in with the models: for now the lamp holders only, so the traffic can be wired.
int trafficCarModelCount() { return 1; }

TrafficCarParts buildTrafficCarModel(engine::GameObject& car, int /*variant*/) {
  TrafficCarParts parts;
  parts.model = &engine::GameObject::create("Model", &car.transform());
  parts.indicatorLights = &engine::GameObject::create("IndicatorLights", &car.transform());
  engine::GameObject::create("Left", &parts.indicatorLights->transform()).setActive(false);
  engine::GameObject::create("Right", &parts.indicatorLights->transform()).setActive(false);
  parts.dimmers = &engine::GameObject::create("Dimmers", &car.transform());
  parts.dimmers->setActive(false);
  parts.smoke = &engine::GameObject::create("Smoke", &car.transform());
  parts.smoke->setActive(false);
  return parts;
}

} // namespace scenes
