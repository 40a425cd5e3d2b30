#include "traffic/my_traffic_controller.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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
  // Start waypoints already given out, per path: two cars dealt onto one waypoint would start
  // inside each other, and a ray starting inside a car does not see it, so they would drive on
  // as one. A taken waypoint passes the car on to the next free one. Kept by path, as the list
  // may name one path more than once.
  std::map<const platform::WaypointPath*, std::vector<bool>> taken;
  for (int i = 0; i < NoOfTrafficToGenerate; ++i) {
    if (engine::GameObject* car = makeCar(pathCounter))
      if (auto* walker = car->getComponent<platform::PathWalker>()) {
        const int choices = std::max(1, walker->waypointCount() - 3);
        std::vector<bool>& used = taken[walker->path.get()];
        if (used.size() < static_cast<size_t>(choices)) used.resize(static_cast<size_t>(choices), false);
        int a = engine::Random::range(0, choices);
        if (used[static_cast<size_t>(a)] && std::find(used.begin(), used.end(), false) != used.end())
          while (used[static_cast<size_t>(a)]) a = (a + 1) % choices;
        used[static_cast<size_t>(a)] = true;
        walker->startWaypoint = a;
      }
    pathCounter = (pathCounter + 1) % static_cast<int>(paths.size());
  }
}

void MyTrafficController::generateNewOneAfterReachingToEnd(int pathNo) { makeCar(pathNo); }
