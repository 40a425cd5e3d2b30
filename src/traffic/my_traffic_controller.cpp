#include "traffic/my_traffic_controller.h"

#include <string>

#include "traffic/car_ai_auto_get_next_path.h"

namespace {
constexpr int kLeastMemoryForTrafficMB = 2100;
}

void MyTrafficController::awake() {
  // Every reader tests the instance: on a small device it reads empty once the object is gone.
  instance = this;
  if (engine::Device::systemMemoryMB() < kLeastMemoryForTrafficMB) engine::destroy(&gameObject());
}

void MyTrafficController::start() {
  if (gameObject().destroyPending()) return;
  invoke("generateFirstTime", 0.1f, [this] { generateFirstTime(); });
}

engine::GameObject* MyTrafficController::makeCar(int pathNo) {
  if (carAiPrefabs.empty()) {
    engine::Log::error("MyTrafficController on " + gameObject().name() + " has no carAiPrefabs");
    return nullptr;
  }
  if (pathNo < 0 || pathNo >= static_cast<int>(paths.size()) || !paths[static_cast<size_t>(pathNo)]) {
    engine::Log::error("MyTrafficController on " + gameObject().name() + ": no path " + std::to_string(pathNo));
    return nullptr;
  }
  const engine::TemplateRef& tpl =
      carAiPrefabs[static_cast<size_t>(engine::Random::range(0, static_cast<int>(carAiPrefabs.size())))];
  if (!tpl) return nullptr;
  engine::GameObject& car = engine::instantiate(*tpl, &transform());
  if (auto* walker = car.getComponent<platform::PathWalker>())
    walker->setPath(paths[static_cast<size_t>(pathNo)].get());
  if (auto* follower = car.getComponent<CarAiIAutoGetNextPath>()) follower->myPathNo = pathNo;
  return &car;
}

void MyTrafficController::generateFirstTime() {
  pathCounter = 0;
  if (paths.empty()) {
    engine::Log::error("MyTrafficController on " + gameObject().name() + " has no paths");
    return;
  }
  for (int i = 0; i < NoOfTrafficToGenerate; ++i) {
    if (engine::GameObject* car = makeCar(pathCounter))
      if (auto* walker = car->getComponent<platform::PathWalker>())
        walker->startWaypoint = engine::Random::range(0, walker->waypointCount() - 3);
    pathCounter = (pathCounter + 1) % static_cast<int>(paths.size());
  }
}

void MyTrafficController::generateNewOneAfterReachingToEnd(int pathNo) { makeCar(pathNo); }
