#pragma once
// The autopilot's driving: follows a polyline (the route's lane) by pure pursuit, holding a
// speed under each stretch's limit and slowing for bends ahead. Pure arithmetic, so it can be
// tested on a simple car model; the Autopilot behaviour feeds it from the real vehicle.

#include <vector>

#include "platform/engine.h"

namespace autopilot {

struct PathPoint {
  engine::Vec3 position;
  float speedLimit = 40.0f; // km/h
};

struct DriveCommand {
  float throttle = 0.0f; // 0..1
  float brake = 0.0f;    // 0..1
  float steer = 0.0f;    // -1 (left) .. 1 (right)
  bool arrived = false;
};

struct PursuitSettings {
  float maxSteerAngle = 35.0f; // degrees of the vehicle at full steer
  float wheelbase = 6.0f;      // metres
  float minLookahead = 7.0f;
  float lookaheadPerKmh = 0.35f;
  float limitMargin = 4.0f;    // km/h kept under the limit
  float bendSpeed = 18.0f;     // km/h through a sharp bend
  float arriveDistance = 4.0f; // metres from the last point
  float speedGain = 0.12f;     // throttle per km/h of error
  // Bends: the corner of two lane segments is taken as an arc tangent to both within this
  // distance of the corner, at a speed that keeps the sideways acceleration under the limit,
  // and the pilot starts braking for it early enough at the planned deceleration.
  float cornerReach = 15.0f;   // metres
  float lateralAccel = 1.8f;   // m/s²
  float plannedDecel = 1.4f;   // m/s²
  float curveHorizon = 200.0f; // metres ahead looked at
};

class PursuitController {
public:
  explicit PursuitController(std::vector<PathPoint> path, PursuitSettings s = {});

  // One decision from the vehicle's position, heading (forward) and speed.
  DriveCommand drive(const engine::Vec3& position, const engine::Vec3& forward, float speedKmh);
  // Index of the path segment the vehicle is on.
  size_t progress() const { return segment_; }
  float remainingDistance(const engine::Vec3& position) const;
  // The vehicle was put back on the route (reset to road): carry on from the segment nearest
  // to it, at or before the one reached.
  void rejoin(const engine::Vec3& position);
  const std::vector<PathPoint>& path() const { return path_; }

private:
  engine::Vec3 pointAhead(const engine::Vec3& from, float distance, size_t& segment) const;
  float bendAngleAhead(float distance) const;
  // The fastest speed (km/h) from which every corner ahead can still be taken.
  float curveSpeedAhead(const engine::Vec3& position) const;

  std::vector<PathPoint> path_;
  PursuitSettings s_;
  size_t segment_ = 0;
};

} // namespace autopilot
