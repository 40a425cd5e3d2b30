#include "app/autopilot/traffic_caution.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

namespace {

// The speed (km/h) from which the vehicle stops within `distance` metres at `decel`.
float stoppingSpeed(float distance, float decel) { return std::sqrt(2.0f * decel * std::max(distance, 0.0f)) * 3.6f; }

engine::Vec3 flat(const engine::Vec3& v) { return {v.x, 0.0f, v.z}; }

} // namespace

float trafficSpeedCap(const TrafficView& v, float speedKmh, const CautionSettings& s) {
  float cap = kNoSpeedCap;
  if (v.leadGap) {
    // Whatever the car ahead does, the vehicle can stop behind it: its own stopping distance
    // may use the gap plus the distance the car ahead needs to stop at the same rate.
    const float lead = std::max(v.leadSpeedKmh, 0.0f) / 3.6f;
    const float room = *v.leadGap - s.standstillGap + lead * lead / (2.0f * s.comfortDecel);
    cap = std::min(cap, stoppingSpeed(room, s.comfortDecel));
  }
  // Stops short of a point; once the front is past it by more than `committed`, it drives on.
  auto stopBefore = [&](float distance, float committed) {
    if (distance < -committed) return;
    const float room = std::max(distance - s.lineMargin, 0.0f);
    const float v0 = speedKmh / 3.6f;
    // Too close to stop without a hard brake at speed: it drives on rather than stop across.
    if (speedKmh > s.committedKmh && v0 * v0 / (2.0f * std::max(room, 0.1f)) > s.hardestDecel) return;
    cap = std::min(cap, stoppingSpeed(room, s.comfortDecel));
  };
  if (v.holdingLine) stopBefore(*v.holdingLine, 1.0f);
  if (v.leftTurnEdge && v.oncomingTraffic) stopBefore(*v.leftTurnEdge, 2.0f);
  return cap;
}

std::optional<LineTurn> nextLeftTurn(const std::vector<PathPoint>& line, size_t segment, const engine::Vec3& position,
                                     float horizon, float minTurn) {
  if (line.size() < 3) return std::nullopt;
  float along = engine::magnitude(flat(line[std::min(segment + 1, line.size() - 1)].position - position));
  for (size_t i = segment + 1; i + 1 < line.size() && along <= horizon; ++i) {
    const engine::Vec3 in = flat(line[i].position - line[i - 1].position);
    const engine::Vec3 out = flat(line[i + 1].position - line[i].position);
    if (engine::magnitude(in) > 1e-3f && engine::magnitude(out) > 1e-3f) {
      // Positive yaw turns right: a left turn has a negative signed angle about up.
      const float turn = engine::signedAngle(in, out, engine::vec3::up);
      if (turn < -minTurn) return LineTurn{along, line[i].position, engine::normalizedOrZero(in)};
    }
    along += engine::magnitude(out);
  }
  return std::nullopt;
}

} // namespace autopilot
