#pragma once
// Vector maths for the whole game. Axes: +X right, +Y up, +Z forward; a positive yaw turns
// forward towards right and a positive pitch tilts forward downwards. Euler angles are in
// degrees and are applied Z, then X, then Y (roll, pitch, yaw).

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
} // namespace vec3

inline Quat identityQuat() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (applied Z, then X, then Y).
Quat quatFromEuler(const Vec3& eulerDegrees);
// Euler angles in degrees, each in [0, 360), of a rotation (the inverse of quatFromEuler).
Vec3 eulerFromQuat(const Quat& q);
// Rotation by angleDegrees about axis.
Quat angleAxis(float angleDegrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = vec3::up);
// The rotation from one direction to another by the shortest arc.
Quat fromToRotation(const Vec3& from, const Vec3& to);
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
// Angle in degrees between two vectors, 0..180.
float angleBetween(const Vec3& a, const Vec3& b);
// Signed angle in degrees from a to b about axis.
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
// The angle wrapped to [0, 360).
float wrapAngle360(float degrees);
// The shortest difference b - a in (-180, 180].
float deltaAngle(float a, float b);

float clamp01(float v);
float lerp(float a, float b, float t);
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float distance(const Vec3& a, const Vec3& b);
float sqrMagnitude(const Vec3& v);
float magnitude(const Vec3& v);
Vec3 normalizedOrZero(const Vec3& v);
bool nearlyEqual(float a, float b, float eps = 1e-5f);

} // namespace engine
