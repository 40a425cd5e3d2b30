/*
 * Moves objects along waypoint lists on scaled time. Both movers work the same way: each update
 * passes the current waypoint and this frame's travel and turn budget to stepTowards, and an
 * arrival selects the next waypoint, wraps to the first on a looping path, or ends the run.
 * PathWalker adds explicit starting, pauses and an event list per waypoint, while WaypointFollower
 * starts over whenever it is enabled. State changes come before listeners are invoked, because
 * listeners may call back into the mover.
 */
#include "platform/paths.h"

#include <algorithm>

namespace platform {

using engine::Vec3;

void WaypointPath::collectChildren() {
  waypoints.clear();
  for (engine::Transform* c : transform().children()) waypoints.emplace_back(c);
}

// An empty reference in the list gets the same fallback as a bad index, so callers need no check
// of their own.
Vec3 WaypointPath::position(int index) const {
  if (index < 0 || index >= count() || !waypoints[static_cast<size_t>(index)]) return transform().position();
  return waypoints[static_cast<size_t>(index)]->position();
}

std::vector<Vec3> WaypointPath::positions() const {
  std::vector<Vec3> out;
  for (int i = 0; i < count(); ++i) out.push_back(position(i));
  return out;
}

bool stepTowards(engine::Transform& t, const Vec3& goal, float distance, float turnDegrees, bool yawOnly,
                 float reachDistance) {
  const Vec3 here = t.position();
  Vec3 to = goal - here;
  const float left = engine::magnitude(to);
  // The floor of 1e-4 also keeps the division by left further down away from zero when
  // reachDistance is 0.
  if (left <= std::max(reachDistance, 1e-4f)) {
    t.setPosition(goal);
    return true;
  }
  // The new pose is set at once: every change marks the transform and all its children dirty.
  engine::Quat rotation = t.rotation();
  // Dropping the height keeps the mover upright; if the goal is straight above or below, nothing
  // is left to face and the rotation stays as it is.
  const Vec3 face = yawOnly ? Vec3(to.x, 0, to.z) : to;
  if (engine::sqrMagnitude(face) > 1e-8f) {
    const engine::Quat want = engine::lookRotation(face);
    if (turnDegrees <= 0) {
      rotation = want;
    } else {
      const float angle = engine::angleBetween(rotation, want);
      // Fraction of the remaining turn allowed now: with 90 degrees to go and a budget of 6, k is
      // 6 / 90, about 0.067.
      const float k = angle <= turnDegrees ? 1.0f : turnDegrees / angle;
      rotation = glm::slerp(rotation, want, k);
    }
  }
  // A step that would pass the goal ends on it: with 0.5 left and a distance of 0.8 the mover
  // lands on the goal and the surplus 0.3 is dropped.
  const bool reached = distance >= left;
  t.setPositionAndRotation(reached ? goal : here + to / left * distance, rotation);
  return reached;
}

void PathWalker::setPath(WaypointPath* p) {
  path = p;
  waypointEvents.resize(static_cast<size_t>(p ? p->count() : 0));
}

void PathWalker::addWaypointListener(int index, std::function<void()> fn) {
  if (index < 0) return;
  // Listeners may be added before a path is set; the list grows to hold the index.
  if (index >= static_cast<int>(waypointEvents.size())) waypointEvents.resize(static_cast<size_t>(index) + 1);
  waypointEvents[static_cast<size_t>(index)].addListener(std::move(fn));
}

void PathWalker::clearWaypointEvents() {
  for (auto& e : waypointEvents) e.removeAllListeners();
}

void PathWalker::startMoving() {
  WaypointPath* p = path_();
  if (!p || p->count() == 0) return;
  target_ = std::clamp(startWaypoint, 0, p->count() - 1);
  if (!moveToPathFirst) {
    transform().setPosition(p->position(target_));
    if (target_ + 1 < p->count()) transform().lookAt(p->position(target_ + 1));
  }
  // Grows only, so listeners already registered keep their waypoints.
  if (static_cast<int>(waypointEvents.size()) < p->count()) waypointEvents.resize(static_cast<size_t>(p->count()));
  moving_ = true;
  pausedForever_ = false;
  pauseLeft_ = 0;
}

void PathWalker::stop() { moving_ = false; }

void PathWalker::pause(float seconds) {
  if (seconds <= 0) {
    pausedForever_ = true;
    pauseLeft_ = 0;
  } else {
    pausedForever_ = false;
    pauseLeft_ = seconds;
  }
}

void PathWalker::resume() {
  pausedForever_ = false;
  pauseLeft_ = 0;
}

void PathWalker::onEnable() {
  if (startOnEnable) startMoving();
}

void PathWalker::update() {
  if (!moving_ || pausedForever_) return;
  const float dt = engine::Time::deltaTime();
  if (pauseLeft_ > 0) {
    // Once the pause runs out, the mover goes on in the same frame with the full dt.
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0) return;
    pauseLeft_ = 0;
  }
  WaypointPath* p = path_();
  if (!p || p->count() == 0) return;
  if (!stepTowards(transform(), p->position(target_), speed * dt, turnSpeed * dt, yawOnly, reachDistance)) return;
  const int reached = target_;
  // Advance before the listeners run, so they may change the path or stop the walker.
  if (reached + 1 < p->count()) {
    target_ = reached + 1;
  } else if (p->loop) {
    target_ = 0;
  } else {
    moving_ = false;
  }
  if (reached < static_cast<int>(waypointEvents.size())) waypointEvents[static_cast<size_t>(reached)].invoke();
  // The last waypoint's own event has run by now; if it replaced the path, completion of the old
  // one is not reported.
  if (!p->loop && reached == p->count() - 1 && path_() == p) onPathCompleted.invoke();
}

void WaypointFollower::onEnable() {
  target_ = 0;
  finished_ = false;
}

void WaypointFollower::update() {
  WaypointPath* p = path.get();
  if (!p || p->count() == 0 || finished_) return;
  const float dt = engine::Time::deltaTime();
  if (!stepTowards(transform(), p->position(target_), speed * dt, turnSpeed * dt, yawOnly, reachDistance)) return;
  if (target_ + 1 < p->count()) {
    ++target_;
  } else if (p->loop) {
    target_ = 0;
  } else {
    // Set before the listeners run, so a reset by onEnable during the call is not overwritten.
    finished_ = true;
    onPathCompleted.invoke();
  }
}

} // namespace platform
