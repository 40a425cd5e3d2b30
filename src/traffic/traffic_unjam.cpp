/*
 * Matches each of the controller's cars with the place and time remembered for it, and replaces
 * those that stayed put too long. Each check rebuilds seen_ from the cars that remain, so entries
 * of vanished cars drop out.
 */
#include "traffic/traffic_unjam.h"

#include <algorithm>

#include "traffic/car_ai_auto_get_next_path.h"
#include "traffic/my_traffic_controller.h"

namespace {
constexpr float kMovedMetres = 0.5f;
}

void TrafficUnjam::start() {
  invokeRepeating("check", checkSeconds, checkSeconds, [this] { check(); });
}

int TrafficUnjam::check() {
  MyTrafficController* c = controller.get();
  if (!c) return 0;
  const double now = engine::Time::time();
  std::vector<Seen> next;
  int removed = 0;
  for (engine::Transform* child : c->transform().children()) {
    engine::GameObject& car = child->gameObject();
    if (car.destroyPending()) continue;
    const engine::Vec3 p = child->position();
    const auto it = std::find_if(seen_.begin(), seen_.end(), [&car](const Seen& s) { return s.car.get() == &car; });
    // The remembered place is not updated while the car stays near it, so slow creeping adds up
    // and restarts the clock once it exceeds half a metre.
    if (it == seen_.end() || engine::distance(it->at, p) > kMovedMetres) {
      next.push_back({engine::Ref<engine::GameObject>(&car), p, now});
      continue;
    }
    // By default, a car first noted at 10 s is removed from 45 s on.
    if (now - it->since < stuckSeconds) {
      next.push_back(*it);
      continue;
    }
    const auto* follower = car.getComponent<CarAiIAutoGetNextPath>();
    engine::Log::debug("Traffic: a car stuck at (" + std::to_string(static_cast<int>(p.x)) + ", " +
                       std::to_string(static_cast<int>(p.z)) + ") is taken off and replaced");
    engine::destroy(&car);
    if (follower) c->generateNewOneAfterReachingToEnd(follower->myPathNo);
    ++removed;
  }
  seen_ = std::move(next);
  removedSoFar_ += removed;
  return removed;
}
