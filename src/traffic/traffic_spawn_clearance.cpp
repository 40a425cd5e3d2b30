/*
 * Each late update compares the controller's last child with the newest one remembered in
 * lastBack_ and stops there when they match. Otherwise it splits the children into new walkers and
 * the positions of older cars, and clearStarts rewrites startWaypoint for the new ones whose start
 * is taken. The split relies on new children coming last in the list.
 */
#include "traffic/traffic_spawn_clearance.h"

#include <algorithm>

#include "platform/vehicle_physics.h"
#include "traffic/my_traffic_controller.h"

namespace {

// Caps the search back for lastBack_, which may no longer be among the children: with 40 children
// and no match, firstFresh stops at 32.
constexpr size_t kMostNewCarsInAFrame = 8;

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
  return engine::magnitude(engine::Vec3(a.x - b.x, 0.0f, a.z - b.z));
}

// A result always has a path, so callers may ask for its waypoints; a car already being destroyed
// holds no space.
platform::PathWalker* walkerOf(engine::Transform* t) {
  auto* w = t->gameObject().getComponent<platform::PathWalker>();
  return w && w->path && !t->gameObject().destroyPending() ? w : nullptr;
}

} // namespace

void TrafficSpawnClearance::lateUpdate() {
  MyTrafficController* c = controller.get();
  if (!c) {
    setEnabled(false); // no career traffic on this device
    return;
  }
  const auto& children = c->transform().children();
  if (children.empty() || &children.back()->gameObject() == lastBack_.get()) return;
  // New cars were made this frame (the controller appends them): the ones after the newest
  // seen, looked at once.
  std::vector<platform::PathWalker*> fresh;
  std::vector<engine::Vec3> others;
  size_t firstFresh = 0;
  if (firstCarsDone_) {
    firstFresh = children.size();
    // With 42 children and lastBack_ at index 39, firstFresh steps 42, 41, 40 and stops: 40 and 41
    // are new.
    while (firstFresh > 0 && children.size() - firstFresh < kMostNewCarsInAFrame &&
           &children[firstFresh - 1]->gameObject() != lastBack_.get())
      --firstFresh;
  }
  for (size_t i = 0; i < children.size(); ++i) {
    platform::PathWalker* w = walkerOf(children[i]);
    if (!w) continue;
    if (i >= firstFresh)
      fresh.push_back(w);
    else
      others.push_back(w->transform().position());
  }
  lastBack_ = &children.back()->gameObject();
  int moved = 0;
  if (!firstCarsDone_) {
    firstCarsDone_ = true;
    moved = clearStarts(fresh, others, keepClear, radius);
  } else if (const engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle()) {
    moved = clearStarts(fresh, others, v->transform().position(), playerRadius);
  } else {
    // No distance is below a radius of 0, so only the spacing between cars counts.
    moved = clearStarts(fresh, others, keepClear, 0.0f);
  }
  if (moved > 0)
    engine::Log::debug("Traffic: " + std::to_string(moved) + " new cars start further on, clear of others");
}

int TrafficSpawnClearance::clearStarts(const std::vector<platform::PathWalker*>& fresh,
                                       const std::vector<engine::Vec3>& others, const engine::Vec3& clearOf,
                                       float clearRadius) const {
  std::vector<engine::Vec3> taken = others;
  auto free = [&](const engine::Vec3& p) {
    if (flatDistance(p, clearOf) < clearRadius) return false;
    for (const engine::Vec3& q : taken)
      if (flatDistance(p, q) < carSpacing) return false;
    return true;
  };
  int moved = 0;
  for (platform::PathWalker* w : fresh) {
    int start = w->startWaypoint;
    if (!free(w->waypointPosition(start))) {
      // Further along its path, with waypoints left to drive; near the path's end, from its
      // first waypoint on (a car left standing behind the bus would run into it); where none
      // is free it stays.
      const int last = w->waypointCount() - 4;
      // With 10 waypoints last is 6: start 4 tries 5, 6, then 0 to 3; start 8 tries 0 to 6. Fewer
      // than four waypoints give no candidates.
      std::vector<int> candidates;
      for (int i = start + 1; i <= last; ++i) candidates.push_back(i);
      for (int i = 0; i < std::min(start, last + 1); ++i) candidates.push_back(i);
      for (int i : candidates)
        if (free(w->waypointPosition(i))) {
          start = i;
          break;
        }
      if (start != w->startWaypoint) {
        w->startWaypoint = start;
        ++moved;
      }
    }
    // Added whether it moved or not, so the next new cars keep clear of this start.
    taken.push_back(w->waypointPosition(start));
  }
  return moved;
}
