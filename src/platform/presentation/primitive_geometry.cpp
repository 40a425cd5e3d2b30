// Unit primitive meshes with flat faces where edges are sharp and smooth normals on curves.

#include "platform/presentation/primitive_geometry.h"

#include <cmath>

namespace platform::detail {

namespace {
using engine::Vec2;
using engine::Vec3;

struct Builder {
  Geometry g;
  std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    g.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    return static_cast<std::uint32_t>(g.vertices.size() - 1);
  }
  // A flat polygon (convex, listed clockwise seen from the outside in this left-handed world).
  void face(std::initializer_list<Vec3> pts, std::initializer_list<Vec2> uvs = {}) {
    std::vector<Vec3> p(pts);
    std::vector<Vec2> t(uvs);
    const Vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
    const std::uint32_t first = static_cast<std::uint32_t>(g.vertices.size());
    for (std::size_t i = 0; i < p.size(); ++i)
      vertex(p[i], n, i < t.size() ? t[i] : Vec2(p[i].x + 0.5f, p[i].z + 0.5f));
    for (std::uint32_t i = 1; i + 1 < p.size(); ++i)
      g.indices.insert(g.indices.end(), {first, first + i, first + i + 1});
  }
  void quadFace(Vec3 a, Vec3 b, Vec3 c, Vec3 d) { face({a, b, c, d}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}); }
};

// In a left-handed world seen from outside, clockwise winding gives cross(b-a, c-a) pointing
// outwards; every face below is listed that way.
Geometry box() {
  Builder b;
  const float h = 0.5f;
  b.quadFace({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}); // -Z
  b.quadFace({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});     // +Z
  b.quadFace({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}); // -X
  b.quadFace({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});     // +X
  b.quadFace({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});     // +Y
  b.quadFace({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}); // -Y
  return b.g;
}

Geometry plane() {
  Builder b;
  b.quadFace({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
  return b.g;
}

Geometry quad() {
  Builder b;
  b.quadFace({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  return b.g;
}

Geometry wedge() {
  Builder b;
  const float h = 0.5f;
  b.quadFace({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}); // bottom
  b.quadFace({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});     // high back end
  b.quadFace({-h, -h, -h}, {-h, h, h}, {h, h, h}, {h, -h, -h});   // slope
  b.face({{-h, -h, h}, {-h, h, h}, {-h, -h, -h}});                // sides
  b.face({{h, -h, -h}, {h, h, h}, {h, -h, h}});
  return b.g;
}

// A surface of revolution about Y from a profile of (radius, y, normal radius, normal y).
Geometry lathe(const std::vector<engine::Vec4>& profile, int segments, bool smoothProfile) {
  Builder b;
  const int rings = static_cast<int>(profile.size());
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * engine::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      const engine::Vec4 p = profile[static_cast<std::size_t>(r)];
      b.vertex({p.x * sn, p.y, p.x * c}, glm::normalize(Vec3(p.z * sn, p.w, p.z * c)),
               {static_cast<float>(s) / static_cast<float>(segments), p.y + 0.5f});
    }
  for (int r = 0; r + 1 < rings; ++r) {
    if (!smoothProfile && r % 2 == 1) continue; // pairs of rings duplicate hard edges
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t i0 = static_cast<std::uint32_t>(r * (segments + 1) + s), i1 = i0 + 1;
      const std::uint32_t j0 = i0 + static_cast<std::uint32_t>(segments + 1), j1 = j0 + 1;
      b.g.indices.insert(b.g.indices.end(), {i0, j1, j0, i0, i1, j1});
    }
  }
  return b.g;
}

// Segments around the axis, and rings in each cap of a sphere or capsule.
constexpr int kSegments = 28, kCoarseSegments = 12, kTinySegments = 8;
constexpr int kCapRings = 8, kCoarseCapRings = 4, kTinyCapRings = 2;

Geometry cylinder(int segments) {
  // Rings: bottom centre, bottom edge (down normal), side bottom, side top, top edge, top centre.
  const std::vector<engine::Vec4> p = {
      {0, -0.5f, 0, -1},  {0.5f, -0.5f, 0, -1}, {0.5f, -0.5f, 1, 0},
      {0.5f, 0.5f, 1, 0}, {0.5f, 0.5f, 0, 1},   {0, 0.5f, 0, 1},
  };
  return lathe(p, segments, false);
}

Geometry sphereLike(float cylinderHalf, float capRadiusY, int segments, int half) {
  std::vector<engine::Vec4> p;
  for (int i = 0; i <= half; ++i) { // bottom cap, from the pole up
    const float a = -engine::kPi / 2 + engine::kPi / 2 * static_cast<float>(i) / half;
    p.push_back({0.5f * std::cos(a), -cylinderHalf + capRadiusY * std::sin(a), std::cos(a), std::sin(a)});
  }
  for (int i = 0; i <= half; ++i) { // top cap
    const float a = engine::kPi / 2 * static_cast<float>(i) / half;
    p.push_back({0.5f * std::cos(a), cylinderHalf + capRadiusY * std::sin(a), std::cos(a), std::sin(a)});
  }
  return lathe(p, segments, true);
}

Geometry arrow() {
  // An arrow pointing +Z on the XZ plane, extruded through Y.
  const std::vector<Vec2> outline = {{-0.15f, -0.5f}, {-0.15f, 0.05f}, {-0.5f, 0.05f}, {0, 0.5f},
                                     {0.5f, 0.05f},   {0.15f, 0.05f},  {0.15f, -0.5f}};
  Builder b;
  const float h = 0.5f;
  // Top and bottom as fans of convex pieces: the shaft and the head.
  b.face({{-0.15f, h, -0.5f}, {-0.15f, h, 0.05f}, {0.15f, h, 0.05f}, {0.15f, h, -0.5f}});
  b.face({{-0.5f, h, 0.05f}, {0, h, 0.5f}, {0.5f, h, 0.05f}});
  b.face({{0.15f, -h, -0.5f}, {0.15f, -h, 0.05f}, {-0.15f, -h, 0.05f}, {-0.15f, -h, -0.5f}});
  b.face({{0.5f, -h, 0.05f}, {0, -h, 0.5f}, {-0.5f, -h, 0.05f}});
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], c = outline[(i + 1) % outline.size()];
    b.quadFace({c.x, -h, c.y}, {c.x, h, c.y}, {a.x, h, a.y}, {a.x, -h, a.y});
  }
  return b.g;
}
} // namespace

Geometry buildPrimitive(PrimitiveShape shape, Detail detail) {
  const int segments = detail == Detail::Tiny ? kTinySegments : detail == Detail::Coarse ? kCoarseSegments : kSegments;
  const int rings = detail == Detail::Tiny ? kTinyCapRings : detail == Detail::Coarse ? kCoarseCapRings : kCapRings;
  switch (shape) {
  case PrimitiveShape::Box: return box();
  case PrimitiveShape::Cylinder: return cylinder(segments);
  case PrimitiveShape::Sphere: return sphereLike(0, 0.5f, segments, rings);
  case PrimitiveShape::Capsule: return sphereLike(0.25f, 0.25f, segments, rings);
  case PrimitiveShape::Plane: return plane();
  case PrimitiveShape::Wedge: return wedge();
  case PrimitiveShape::Arrow: return arrow();
  case PrimitiveShape::Quad: return quad();
  }
  return box();
}

} // namespace platform::detail
