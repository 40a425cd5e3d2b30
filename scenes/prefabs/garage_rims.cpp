#include "scenes/prefabs/garage_rims.h"

#include <algorithm>
#include <cmath>

#include "scenes/prefabs/vehicle_models.h"

namespace scenes::garage_parts {

using engine::Vec3;
using platform::PrimitiveShape;

namespace {

constexpr int kRimColour = 0, kDark = 1;

// A point of the wheel's face at angle a (degrees from up, round the axle) and radius r.
Vec3 polar(float x, float a, float r) {
  const float rad = a * engine::kPi / 180.0f;
  return {x, r * std::cos(rad), r * std::sin(rad)};
}

// A bar between two points of a face, `width` across and `depth` along the axle.
void bar(platform::Mesh& m, Vec3 from, Vec3 to, float width, float depth, int slot) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  if (len < 1e-4f) return;
  const engine::Quat q = engine::fromToRotation({0, 0, 1}, d / len);
  m.add(PrimitiveShape::Box, (from + to) * 0.5f, {depth, width, len}, slot, q);
}

// A disc of the face, its axis along X.
void disc(platform::Mesh& m, float x, float radius, float depth, int slot) {
  m.add(PrimitiveShape::Cylinder, {x, 0, 0}, {2 * radius, depth, 2 * radius}, slot, engine::quatFromEuler({0, 0, 90}));
}

// Triangles facing `normal`, whichever way the corners were listed.
void addFacing(platform::MeshSurface& s, Vec3 normal, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Vec3 n = glm::cross(s.positions[b] - s.positions[a], s.positions[c] - s.positions[a]);
  if (glm::dot(n, normal) < 0) std::swap(b, c);
  s.indices.insert(s.indices.end(), {a, b, c});
}

// A flat ring at x facing along side (+1 or -1 on X).
void ring(platform::Mesh& m, float x, float side, float inner, float outer, int slot) {
  platform::MeshSurface s;
  s.materialIndex = slot;
  constexpr int kSegments = 32;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 360.0f * static_cast<float>(i) / kSegments;
    s.positions.push_back(polar(x, a, inner));
    s.positions.push_back(polar(x, a, outer));
  }
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    const std::uint32_t k = 2 * i;
    addFacing(s, {side, 0, 0}, k, k + 1, k + 3);
    addFacing(s, {side, 0, 0}, k, k + 3, k + 2);
  }
  m.addSurface(std::move(s));
}

// The wall of a tube from x0 to x1, facing the axle (the barrel of a deep dish) or, with
// `outward`, away from it (the tread of a tyre).
void barrel(platform::Mesh& m, float x0, float x1, float radius, int slot, bool outward = false) {
  platform::MeshSurface s;
  s.materialIndex = slot;
  constexpr int kSegments = 32;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 360.0f * static_cast<float>(i) / kSegments;
    s.positions.push_back(polar(x0, a, radius));
    s.positions.push_back(polar(x1, a, radius));
  }
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    const std::uint32_t k = 2 * i;
    const float mid = 360.0f * (static_cast<float>(i) + 0.5f) / kSegments;
    const Vec3 facing = outward ? polar(0, mid, 1.0f) : -polar(0, mid, 1.0f);
    addFacing(s, facing, k, k + 1, k + 3);
    addFacing(s, facing, k, k + 3, k + 2);
  }
  m.addSurface(std::move(s));
}

// Lug nuts round the hub.
void nuts(platform::Mesh& m, float x, float radius, float size, int count, int slot) {
  for (int i = 0; i < count; ++i)
    m.add(PrimitiveShape::Cylinder, polar(x, 360.0f * static_cast<float>(i) / static_cast<float>(count), radius),
          {size, 0.03f, size}, slot, engine::quatFromEuler({0, 0, 90}));
}

} // namespace

platform::MeshRef rimMesh(const garage::RimDesign& d, float wheelRadius, float tyreWidth, bool right) {
  auto mesh = std::make_shared<platform::Mesh>(right ? "RimR" : "RimL");
  platform::Mesh& m = *mesh;
  const float s = right ? 1.0f : -1.0f;
  const float rimR = wheelRadius * 0.64f, face = s * (tyreWidth / 2 + 0.012f);
  const float hubR = std::max(0.04f, rimR * d.hub);
  const int n = std::max(d.spokes, 0);
  // The dark well behind the face and the outer lip.
  disc(m, s * (tyreWidth / 2 - 0.09f), rimR, 0.02f, kDark);
  const float lipInner = d.style == garage::RimStyle::DeepDish ? rimR * 0.72f : rimR * 0.86f;
  ring(m, face, s, lipInner, rimR, kRimColour);
  float centre = face; // where the spokes and the hub sit on the axle
  if (d.style == garage::RimStyle::DeepDish) {
    centre = face - s * tyreWidth * d.dish;
    barrel(m, face, centre, lipInner, kRimColour);
  }
  const float spokeEnd = lipInner + 0.01f;
  const float spokeWidth = std::clamp(rimR * 0.5f / static_cast<float>(std::max(n, 3)), 0.025f, 0.09f);
  switch (d.style) {
  case garage::RimStyle::Spokes:
  case garage::RimStyle::DeepDish:
    for (int i = 0; i < n; ++i) {
      const float a = 360.0f * static_cast<float>(i) / static_cast<float>(n);
      bar(m, polar(centre, a, hubR * 0.8f), polar(centre, a + d.twist, spokeEnd), spokeWidth, 0.035f, kRimColour);
    }
    break;
  case garage::RimStyle::SplitSpokes:
    // Each spoke forks half-way out into two thin ones.
    for (int i = 0; i < n; ++i) {
      const float a = 360.0f * static_cast<float>(i) / static_cast<float>(n);
      const float spread = 90.0f / static_cast<float>(n);
      const Vec3 fork = polar(centre, a + d.twist * 0.5f, (hubR + spokeEnd) * 0.5f);
      bar(m, polar(centre, a, hubR * 0.8f), fork, spokeWidth, 0.035f, kRimColour);
      for (float side : {-1.0f, 1.0f})
        bar(m, fork, polar(centre, a + d.twist + side * spread, spokeEnd), spokeWidth * 0.55f, 0.03f, kRimColour);
    }
    break;
  case garage::RimStyle::Disc: {
    // A closed face with a ring of holes (dark discs) and a raised ring between them and the hub.
    disc(m, face - s * 0.012f, lipInner + 0.005f, 0.022f, kRimColour);
    const float holeR = std::min(rimR * 0.16f, (lipInner - hubR) * 0.32f);
    for (int i = 0; i < n; ++i)
      m.add(PrimitiveShape::Cylinder,
            polar(face + s * 0.002f, 360.0f * static_cast<float>(i) / static_cast<float>(n) + d.twist,
                  (hubR + lipInner) * 0.55f),
            {2 * holeR, 0.02f, 2 * holeR}, kDark, engine::quatFromEuler({0, 0, 90}));
    ring(m, face + s * 0.004f, s, hubR * 1.25f, hubR * 1.45f, kRimColour);
    break;
  }
  }
  // Hub, its cap and the nuts.
  disc(m, centre + s * 0.01f, hubR, 0.05f, kRimColour);
  disc(m, centre + s * 0.03f, hubR * 0.45f, 0.02f, kDark);
  nuts(m, centre + s * 0.037f, hubR * 0.72f, std::max(0.018f, hubR * 0.18f), n % 2 == 0 && n > 0 ? 6 : 5, kDark);
  return mesh;
}

platform::MeshRef tyreMesh(float wheelRadius, float tyreWidth) {
  // A hollow tyre: tread, two side walls and the bead, open in the middle where the rim, the
  // brake disc and the caliper sit.
  auto mesh = std::make_shared<platform::Mesh>("Tyre");
  platform::Mesh& m = *mesh;
  const float rimR = wheelRadius * 0.64f, half = tyreWidth / 2;
  barrel(m, -half, half, wheelRadius, vehicle_models::Rubber, true);
  barrel(m, -half, half, rimR, vehicle_models::Rubber);
  ring(m, half, 1, rimR, wheelRadius, vehicle_models::Rubber);
  ring(m, -half, -1, rimR, wheelRadius, vehicle_models::Rubber);
  // Tread blocks round the running surface, so the roll shows.
  for (int i = 0; i < 16; ++i) {
    const float a = 22.5f * static_cast<float>(i) * engine::kPi / 180.0f;
    m.add(PrimitiveShape::Box, {0, wheelRadius * std::cos(a), wheelRadius * std::sin(a)},
          {tyreWidth * 0.9f, 0.03f, 0.07f}, vehicle_models::Trim,
          engine::fromToRotation({0, 0, 1}, {0, -std::sin(a), std::cos(a)}));
  }
  // The hub the wheel turns on, dark behind the rim.
  disc(m, 0, rimR, 0.04f, vehicle_models::Interior);
  return mesh;
}

platform::MeshRef caliperMesh(float wheelRadius, float tyreWidth, bool right) {
  auto mesh = std::make_shared<platform::Mesh>("Caliper");
  const float s = right ? 1.0f : -1.0f, rimR = wheelRadius * 0.64f;
  const float x = s * (tyreWidth / 2 - 0.05f);
  // The brake disc, then the caliper gripping its rear edge.
  disc(*mesh, x - s * 0.02f, rimR * 0.8f, 0.02f, kDark);
  // Its length follows the disc's edge at the caliper's angle.
  const Vec3 along = glm::normalize(polar(0, 30, 1.0f));
  const engine::Quat q = engine::fromToRotation({0, 0, 1}, along);
  mesh->add(PrimitiveShape::Box, polar(x, -60, rimR * 0.62f), {0.07f, rimR * 0.32f, rimR * 0.55f}, 0, q);
  mesh->add(PrimitiveShape::Box, polar(x + s * 0.015f, -60, rimR * 0.62f), {0.05f, rimR * 0.18f, rimR * 0.4f}, 0, q);
  return mesh;
}

} // namespace scenes::garage_parts
