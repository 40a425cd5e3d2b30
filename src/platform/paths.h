#pragma once
// Waypoint paths and the two kinds of movers that travel them: PathWalker (traffic cars and
// passengers: start waypoint, approach from where it stands, pauses, per-waypoint events) and
// WaypointFollower (pedestrians and scripted vehicles: enabling starts it at the path's start,
// disabling stops it). Both move on scaled time and turn to face where they go.

#include <vector>

#include "platform/engine.h"

namespace platform {

// An ordered list of waypoint transforms (by default the children of its object, in order).
class WaypointPath : public engine::Behaviour {
public:
  std::vector<engine::Ref<engine::Transform>> waypoints;
  bool loop = false; // after the last waypoint comes the first again

  // Takes the object's children, in order, as the waypoints.
  void collectChildren();
  int count() const { return static_cast<int>(waypoints.size()); }
  // The waypoint's position; the object's own position for an index out of range.
  engine::Vec3 position(int index) const;
  std::vector<engine::Vec3> positions() const;
};

class PathWalker : public engine::Behaviour {
public:
  engine::Ref<WaypointPath> path;
  float speed = 5.0f;           // metres per second
  int startWaypoint = 0;        // where a start begins
  bool moveToPathFirst = false; // approach the start waypoint from where it stands (else jump there)
  bool startOnEnable = false;
  float turnSpeed = 360.0f; // degrees per second towards the travel direction (0 snaps)
  bool yawOnly = false;     // keep upright (pedestrians)
  float reachDistance = 0.3f;

  // Runs when each waypoint is reached (index in the current path); one list per waypoint.
  std::vector<engine::Response> waypointEvents;
  // Runs when the last waypoint of a path that does not loop is reached.
  engine::Response onPathCompleted;

  // Replaces the path; the per-waypoint events are resized to the new path (kept entries stay).
  void setPath(WaypointPath* p);
  void addWaypointListener(int index, std::function<void()> fn);
  void clearWaypointEvents();
  void startMoving();
  void stop();
  // Pauses for `seconds` of scaled time, or until resume() when 0.
  void pause(float seconds);
  void resume();
  bool moving() const { return moving_ && !paused(); }
  bool paused() const { return pausedForever_ || pauseLeft_ > 0; }
  int currentWaypoint() const { return target_; }
  int waypointCount() const { return path_() ? path_()->count() : 0; }
  engine::Vec3 waypointPosition(int i) const { return path_() ? path_()->position(i) : engine::vec3::zero; }

protected:
  void onEnable() override;
  void update() override;

private:
  WaypointPath* path_() const { return path.get(); }
  bool moving_ = false;
  bool pausedForever_ = false;
  float pauseLeft_ = 0;
  int target_ = 0;
};

class WaypointFollower : public engine::Behaviour {
public:
  engine::Ref<WaypointPath> path;
  float speed = 1.5f;
  float turnSpeed = 540.0f;
  bool yawOnly = true;
  float reachDistance = 0.2f;
  // Runs when the last waypoint is reached.
  engine::Response onPathCompleted;

  void setPath(WaypointPath* p) { path = p; }
  bool finished() const { return finished_; }
  int currentWaypoint() const { return target_; }

protected:
  // Enabling starts at the path's first waypoint (walking there from where it stands).
  void onEnable() override;
  void update() override;

private:
  int target_ = 0;
  bool finished_ = false;
};

// One step of a mover towards a point; returns true on arrival. Shared by both movers.
bool stepTowards(engine::Transform& t, const engine::Vec3& goal, float distance, float turnDegrees, bool yawOnly,
                 float reachDistance);

} // namespace platform
