#pragma once
// The autopilot's driving: follows a polyline (the route's lane) by pure pursuit, holding a
// speed under each stretch's limit and slowing for bends ahead. Pure arithmetic, so it can be
// tested on a simple car model; the Autopilot behaviour feeds it from the real vehicle.

#include <limits>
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
  // A short look-ahead keeps the vehicle close to its lane's line through bends.
  float minLookahead = 4.5f;
  float lookaheadPerKmh = 0.17f;
  float limitMargin = 4.0f;    // km/h kept under the limit
  float arriveDistance = 4.0f; // metres from the last point
  float speedGain = 0.12f;     // throttle per km/h of error
  // Bends: the corner of two lane segments is taken as an arc tangent to both within this
  // distance of the corner, at a speed that keeps the sideways acceleration under the limit,
  // and the pilot starts braking for it early enough at the planned deceleration.
  float cornerReach = 15.0f;   // metres
  float lateralAccel = 1.8f;   // m/s²
  float plannedDecel = 1.4f;   // m/s²
  float curveHorizon = 200.0f; // metres ahead looked at
  float cornerZone = 30.0f;    // metres either side of a sharp corner left out of lane keeping
  // The line is driven with the corners of its bends rounded, so little that the vehicle stays
  // inside its lane (the curve passes this close to the corner) unless it cannot turn that
  // tightly.
  float laneSlack = 0.25f;    // metres the rounded curve passes inside a bend's corner
  float junctionTurn = 60.0f; // degrees: sharper corners are turns at junctions
  float minTurnRadius = 9.0f; // metres, the tightest curve the vehicle follows
};

class PursuitController {
public:
  explicit PursuitController(std::vector<PathPoint> path, PursuitSettings s = {});

  // One decision from the vehicle's position, heading (forward) and speed; `speedCapKmh` is a
  // further limit (the traffic's), and a cap near 0 holds the vehicle on the brake.
  DriveCommand drive(const engine::Vec3& position, const engine::Vec3& forward, float speedKmh,
                     float speedCapKmh = std::numeric_limits<float>::infinity());
  // Index of the segment of the given line the vehicle is on.
  size_t progress() const { return lineSegment_; }
  float remainingDistance(const engine::Vec3& position) const;
  // Signed distance (metres, right positive) of a position from the line of the segment the
  // vehicle is on; NaN near a sharp corner, where cutting across is expected.
  float offsetFromLine(const engine::Vec3& position) const;
  // The vehicle was put back on the route (reset to road): carry on from the segment nearest
  // to it, at or before the one reached.
  void rejoin(const engine::Vec3& position);
  const std::vector<PathPoint>& path() const { return path_; }
  // Km/h allowed over every stretch's limit (a test drive that speeds on purpose).
  void setLimitAllowance(float kmh) { allowance_ = kmh; }
  const std::vector<PathPoint>& line() const { return line_; }

private:
  engine::Vec3 pointAhead(const engine::Vec3& from, float distance, size_t& segment) const;
  // The fastest speed (km/h) from which every corner ahead can still be taken.
  float curveSpeedAhead(const engine::Vec3& position) const;

  std::vector<PathPoint> line_; // the lane as given
  std::vector<PathPoint> path_; // the lane with its corners rounded, as driven
  size_t lineSegment_ = 0;
  PursuitSettings s_;
  size_t segment_ = 0;
  float allowance_ = 0.0f;
};

} // namespace autopilot
