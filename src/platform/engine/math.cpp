#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat angleAxis(float angleDegrees, const Vec3& axis) {
  return glm::angleAxis(angleDegrees * kDeg2Rad, glm::normalize(axis));
}

Quat quatFromEuler(const Vec3& e) {
  // Applied Z first, then X, then Y: q = qy * qx * qz.
  return angleAxis(e.y, vec3::up) * angleAxis(e.x, vec3::right) * angleAxis(e.z, vec3::forward);
}

float wrapAngle360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float deltaAngle(float a, float b) {
  float d = wrapAngle360(b - a);
  return d > 180.0f ? d - 360.0f : d;
}

Vec3 eulerFromQuat(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of R = Ry * Rx * Rz; its element m[col][row] in glm.
  const glm::mat3 m = glm::mat3_cast(q);
  // For R = Ry(y) Rx(x) Rz(z): R[2][1] (row 1, col 2) = -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]); // row 0 col 2 = cos x sin y ; row 2 col 2 = cos x cos y
    z = std::atan2(m[0][1], m[1][1]); // row 1 col 0 = cos x sin z ; row 1 col 1 = cos x cos z
  } else {
    // Gimbal lock: fold roll into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrapAngle360(x * kRad2Deg), wrapAngle360(y * kRad2Deg), wrapAngle360(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  if (sqrMagnitude(forwardIn) < 1e-12f) return identityQuat();
  const Vec3 f = glm::normalize(forwardIn);
  Vec3 r = glm::cross(upIn, f);
  if (sqrMagnitude(r) < 1e-12f) {
    // Up is parallel to forward: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
  return glm::rotation(normalizedOrZero(from), normalizedOrZero(to));
}

float angleBetween(const Quat& a, const Quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

float angleBetween(const Vec3& a, const Vec3& b) {
  const float denom = std::sqrt(sqrMagnitude(a) * sqrMagnitude(b));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
  const float unsignedAngle = angleBetween(a, b);
  return glm::dot(axis, glm::cross(a, b)) < 0 ? -unsignedAngle : unsignedAngle;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = magnitude(d);
  if (len <= maxDelta || len < 1e-12f) return target;
  return current + d / len * maxDelta;
}
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
float sqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
float magnitude(const Vec3& v) { return std::sqrt(glm::dot(v, v)); }
Vec3 normalizedOrZero(const Vec3& v) {
  const float len = magnitude(v);
  return len > 1e-12f ? v / len : vec3::zero;
}
bool nearlyEqual(float a, float b, float eps) { return std::abs(a - b) <= eps; }

} // namespace engine
