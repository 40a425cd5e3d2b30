#include "traffic/traffic_spawn_clearance.h"

#include "traffic/my_traffic_controller.h"

namespace {
float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
  return engine::magnitude(engine::Vec3(a.x - b.x, 0.0f, a.z - b.z));
}
} // namespace

void TrafficSpawnClearance::lateUpdate() {
  MyTrafficController* c = controller.get();
  if (!c) {
    setEnabled(false); // no career traffic on this device
    return;
  }
  if (c->transform().children().empty()) return;
  // The population's first cars, made this frame: looked at once.
  std::vector<platform::PathWalker*> cars;
  for (engine::Transform* child : c->transform().children())
    if (auto* w = child->gameObject().getComponent<platform::PathWalker>(); w && w->path) cars.push_back(w);
  if (const int moved = clearStarts(cars); moved > 0)
    engine::Log::debug("Traffic kept clear of the start: " + std::to_string(moved) + " cars start further on");
  setEnabled(false);
}

int TrafficSpawnClearance::clearStarts(const std::vector<platform::PathWalker*>& cars) const {
  auto startOf = [](const platform::PathWalker* w) { return w->waypointPosition(w->startWaypoint); };
  auto clearOfOthers = [&](const engine::Vec3& p, const platform::PathWalker* self) {
    for (const platform::PathWalker* other : cars)
      if (other != self && flatDistance(startOf(other), p) < carSpacing) return false;
    return true;
  };
  int moved = 0;
  for (platform::PathWalker* w : cars) {
    if (flatDistance(startOf(w), keepClear) >= radius) continue;
    // Far enough along its path to be clear, with waypoints left to drive.
    for (int i = w->startWaypoint + 1; i + 3 < w->waypointCount(); ++i) {
      const engine::Vec3 p = w->waypointPosition(i);
      if (flatDistance(p, keepClear) < radius || !clearOfOthers(p, w)) continue;
      w->startWaypoint = i;
      ++moved;
      break;
    }
  }
  return moved;
}
