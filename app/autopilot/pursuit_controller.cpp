#include "app/autopilot/pursuit_controller.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

using engine::Vec3;

namespace {
Vec3 flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// The closest point of segment ab to p (in the ground plane) as a fraction of ab.
float fractionOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = flat(b - a);
  const float len2 = glm::dot(ab, ab);
  return len2 > 0 ? std::clamp(glm::dot(flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
}
} // namespace

namespace {

// Replaces each corner of the line with a curve (a quadratic arc from `reach` before the corner
// to `reach` after it, the corner its control point).
std::vector<PathPoint> roundCorners(const std::vector<PathPoint>& line, const PursuitSettings& s) {
  if (line.size() < 3) return line;
  std::vector<PathPoint> out{line.front()};
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    const Vec3 p = line[i].position;
    const Vec3 in = p - line[i - 1].position, outDir = line[i + 1].position - p;
    const float l1 = engine::magnitude(flat(in)), l2 = engine::magnitude(flat(outDir));
    const float turn = l1 > 1e-3f && l2 > 1e-3f ? engine::angleBetween(flat(in), flat(outDir)) : 0.0f;
    // A turn at a junction keeps its corner: the pilot swings round it as a driver does, and
    // the gates just past it are placed for that.
    if (turn < 2.0f || turn > s.junctionTurn) {
      out.push_back(line[i]);
      continue;
    }
    const float half = turn * 0.5f * engine::kDeg2Rad;
    // The arc's middle passes reach * sin(half) / 2 inside the corner.
    const float reach = std::min(
        {std::max(2.0f * s.laneSlack / std::sin(half), s.minTurnRadius * std::tan(half)), l1 * 0.5f, l2 * 0.5f});
    const Vec3 a = p - in * (reach / l1), b = p + outDir * (reach / l2);
    const int steps = std::max(3, static_cast<int>(std::ceil(turn / 8.0f)));
    for (int k = 0; k <= steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      const Vec3 q = a * ((1 - t) * (1 - t)) + p * (2 * (1 - t) * t) + b * (t * t);
      out.push_back({q, t < 0.5f ? line[i - 1].speedLimit : line[i].speedLimit});
    }
  }
  out.push_back(line.back());
  return out;
}

} // namespace

PursuitController::PursuitController(std::vector<PathPoint> path, PursuitSettings s)
    : line_(std::move(path)), path_(roundCorners(line_, s)), s_(s) {}

Vec3 PursuitController::pointAhead(const Vec3& from, float distance, size_t& segment) const {
  // Walk along the path from the projection of `from` on the current segment.
  size_t i = segment;
  const Vec3 a = path_[i].position, b = path_[i + 1].position;
  Vec3 cursor = a + (b - a) * fractionOnSegment(from, a, b);
  float left = distance;
  while (i + 1 < path_.size()) {
    const Vec3 end = path_[i + 1].position;
    const float len = engine::magnitude(flat(end - cursor));
    if (len >= left) return cursor + (end - cursor) * (left / std::max(len, 1e-6f));
    left -= len;
    cursor = end;
    ++i;
  }
  return path_.back().position;
}

float PursuitController::curveSpeedAhead(const Vec3& position) const {
  float best = 1e9f;
  // Distance from the vehicle to the corner at the end of segment i.
  const Vec3 a0 = path_[segment_].position, b0 = path_[segment_ + 1].position;
  float ahead = engine::magnitude(flat(b0 - (a0 + (b0 - a0) * fractionOnSegment(position, a0, b0))));
  for (size_t i = segment_; i + 2 < path_.size() && ahead < s_.curveHorizon; ++i) {
    const Vec3 d1 = flat(path_[i + 1].position - path_[i].position);
    const Vec3 d2 = flat(path_[i + 2].position - path_[i + 1].position);
    const float l1 = engine::magnitude(d1), l2 = engine::magnitude(d2);
    const float turn = engine::angleBetween(d1, d2) * engine::kDeg2Rad;
    if (turn > 0.05f && l1 > 1e-3f && l2 > 1e-3f) {
      const float reach = std::min({l1 / 2, l2 / 2, s_.cornerReach});
      const float radius = reach / std::tan(turn / 2);
      const float corner = std::sqrt(s_.lateralAccel * radius);
      best = std::min(best, std::sqrt(corner * corner + 2.0f * s_.plannedDecel * std::max(0.0f, ahead - reach)));
    }
    ahead += l2;
  }
  return best * 3.6f;
}

float PursuitController::remainingDistance(const Vec3& position) const {
  if (path_.size() < 2) return 0.0f;
  const Vec3 a = path_[segment_].position, b = path_[segment_ + 1].position;
  const Vec3 on = a + (b - a) * fractionOnSegment(position, a, b);
  float d = engine::magnitude(flat(b - on));
  for (size_t i = segment_ + 1; i + 1 < path_.size(); ++i)
    d += engine::magnitude(flat(path_[i + 1].position - path_[i].position));
  return d;
}

float PursuitController::offsetFromLine(const Vec3& position) const {
  if (line_.size() < 2) return std::nanf("");
  // Near a corner of more than a gentle bend the line is not the one to keep.
  auto sharp = [&](size_t i) {
    if (i == 0 || i + 1 >= line_.size()) return false;
    return engine::angleBetween(flat(line_[i].position - line_[i - 1].position),
                                flat(line_[i + 1].position - line_[i].position)) > 30.0f;
  };
  for (size_t i : {lineSegment_, lineSegment_ + 1})
    if (i < line_.size() && sharp(i) && engine::magnitude(flat(position - line_[i].position)) < s_.cornerZone)
      return std::nanf("");
  // The distance to the nearest of the segments around the one reached, signed by its side.
  float best = std::nanf("");
  const size_t from = lineSegment_ > 0 ? lineSegment_ - 1 : 0;
  for (size_t i = from; i <= lineSegment_ + 1 && i + 1 < line_.size(); ++i) {
    const Vec3 a = line_[i].position, b = line_[i + 1].position;
    const Vec3 ab = flat(b - a);
    const float len = engine::magnitude(ab);
    if (len < 1e-3f) continue;
    const Vec3 on = a + (b - a) * fractionOnSegment(position, a, b);
    const float d = engine::magnitude(flat(position - on));
    if (std::isnan(best) || d < std::abs(best)) {
      const Vec3 right(ab.z / len, 0, -ab.x / len);
      best = glm::dot(flat(position - a), right) >= 0 ? d : -d;
    }
  }
  return best;
}

void PursuitController::rejoin(const Vec3& position) {
  // The nearest segment at or before the one reached.
  auto nearest = [&position](const std::vector<PathPoint>& pts, size_t reached) {
    size_t at = 0;
    float best = -1.0f;
    for (size_t i = 0; i <= reached && i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i].position, b = pts[i + 1].position;
      const float d = engine::magnitude(flat(position - (a + (b - a) * fractionOnSegment(position, a, b))));
      if (best < 0.0f || d < best) best = d, at = i;
    }
    return at;
  };
  segment_ = nearest(path_, segment_);
  lineSegment_ = nearest(line_, lineSegment_);
}

DriveCommand PursuitController::drive(const Vec3& position, const Vec3& forward, float speedKmh, float speedCapKmh) {
  DriveCommand c;
  if (path_.size() < 2) {
    c.brake = 1.0f;
    c.arrived = true;
    return c;
  }
  // Move on to later segments once the vehicle is past their start.
  while (segment_ + 2 < path_.size()) {
    const Vec3 a = path_[segment_].position, b = path_[segment_ + 1].position;
    if (fractionOnSegment(position, a, b) < 1.0f) break;
    ++segment_;
  }
  // On the lane as given, a vehicle that rounds a corner may never get past the end of the
  // segment before it: it is on the next one once that is nearer.
  auto distanceTo = [&position, this](size_t i) {
    const Vec3 a = line_[i].position, b = line_[i + 1].position;
    return engine::magnitude(flat(position - (a + (b - a) * fractionOnSegment(position, a, b))));
  };
  while (lineSegment_ + 2 < line_.size() && distanceTo(lineSegment_ + 1) <= distanceTo(lineSegment_)) ++lineSegment_;
  const float remaining = remainingDistance(position);
  if (remaining < s_.arriveDistance) {
    c.brake = 1.0f;
    c.arrived = true;
    return c;
  }
  const float lookahead = s_.minLookahead + s_.lookaheadPerKmh * speedKmh;
  size_t seg = segment_;
  const Vec3 target = pointAhead(position, lookahead, seg);
  // Pure pursuit: the curvature that reaches the target point.
  const Vec3 to = flat(target - position);
  const float dist = std::max(engine::magnitude(to), 0.5f);
  const float alpha = engine::signedAngle(flat(forward), to, engine::vec3::up) * engine::kDeg2Rad;
  const float steerAngle = std::atan2(2.0f * s_.wheelbase * std::sin(alpha), dist) * engine::kRad2Deg;
  c.steer = std::clamp(steerAngle / s_.maxSteerAngle, -1.0f, 1.0f);

  // Speed: under the limit, slower before bends and when arriving.
  float want = path_[segment_].speedLimit + allowance_ - s_.limitMargin;
  want = std::min(want, curveSpeedAhead(position));
  want = std::min(want, 8.0f + remaining * 0.9f);
  if (std::abs(alpha) > 1.2f) want = std::min(want, 10.0f); // badly off the line: crawl back
  want = std::min(want, speedCapKmh);
  if (want < 1.0f && speedKmh < 4.0f) {
    // Waiting in the traffic: stand on the brake rather than creep.
    c.brake = 1.0f;
    return c;
  }
  const float error = want - speedKmh;
  if (error >= 0) {
    c.throttle = std::clamp(error * s_.speedGain, 0.0f, 1.0f);
  } else {
    c.brake = std::clamp(-error * s_.speedGain * 0.8f, 0.0f, 1.0f);
  }
  return c;
}

} // namespace autopilot
