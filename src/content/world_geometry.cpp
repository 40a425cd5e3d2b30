#include "content/world_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

namespace {

using V3 = std::array<float, 3>;

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 scale(const V3& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
V3 cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 normalize(const V3& a) {
  const float l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return l > 1e-9f ? scale(a, 1.0f / l) : V3{0, 1, 0};
}

// The horizontal direction to the right of travel along (dx, dz).
V3 rightOf(const V3& dir) { return normalize(V3{dir[2], 0, -dir[0]}); }

bool insideArea(const Area& a, float x, float z, float grow) {
  const float yaw = a.yaw * 3.14159265f / 180.0f;
  const float dx = x - a.center[0], dz = z - a.center[2];
  const float lx = dx * std::cos(yaw) - dz * std::sin(yaw);
  const float lz = dx * std::sin(yaw) + dz * std::cos(yaw);
  return std::abs(lx) <= a.size[0] / 2 + grow && std::abs(lz) <= a.size[1] / 2 + grow;
}

float distanceToSegmentXZ(float x, float z, const V3& a, const V3& b, float& t) {
  const float dx = b[0] - a[0], dz = b[2] - a[2];
  const float len2 = dx * dx + dz * dz;
  t = len2 > 0 ? std::clamp(((x - a[0]) * dx + (z - a[2]) * dz) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(x - (a[0] + dx * t), z - (a[2] + dz * t));
}

// A strip along a polyline between lateral offsets inner..outer (metres right of centre),
// raised by lift; miter joints keep neighbouring quads closed.
void addStrip(MeshPart& part, const std::vector<V3>& pts, float inner, float outer, float lift) {
  if (pts.size() < 2) return;
  std::vector<V3> rights(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    const V3 prev = rightOf(sub(pts[std::min(i + 1, pts.size() - 1)], pts[i == 0 ? 0 : i - 1]));
    rights[i] = prev;
  }
  for (size_t i = 1; i < pts.size(); ++i) {
    const V3 a = add(pts[i - 1], V3{0, lift, 0});
    const V3 b = add(pts[i], V3{0, lift, 0});
    part.addQuad(add(a, scale(rights[i - 1], inner)), add(a, scale(rights[i - 1], outer)),
                 add(b, scale(rights[i], outer)), add(b, scale(rights[i], inner)));
  }
}

// Dashes along the centre line.
void addDashes(MeshPart& part, const std::vector<V3>& pts, float dash, float gap, float halfWidth, float lift) {
  float carried = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const V3 seg = sub(pts[i], pts[i - 1]);
    const float len = std::sqrt(seg[0] * seg[0] + seg[1] * seg[1] + seg[2] * seg[2]);
    if (len < 1e-3f) continue;
    const V3 dir = scale(seg, 1.0f / len);
    const V3 r = scale(rightOf(seg), halfWidth);
    for (float s = carried; s < len; s += dash + gap) {
      const float e = std::min(s + dash, len);
      const V3 a = add(add(pts[i - 1], scale(dir, s)), V3{0, lift, 0});
      const V3 b = add(add(pts[i - 1], scale(dir, e)), V3{0, lift, 0});
      part.addQuad(sub(a, r), add(a, r), add(b, r), sub(b, r));
      carried = s + dash + gap - len;
    }
  }
}

std::vector<V3> trimmed(const Road& road, float startTrim, float endTrim) {
  // Cut the centre line short at nodes that have a junction patch.
  std::vector<V3> pts(road.points.begin(), road.points.end());
  auto cut = [](std::vector<V3>& p, float amount) {
    while (amount > 0 && p.size() >= 2) {
      const V3 d = sub(p[1], p[0]);
      const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      if (len > amount + 0.5f) {
        p[0] = add(p[0], scale(d, amount / len));
        return;
      }
      amount -= len;
      p.erase(p.begin());
    }
  };
  cut(pts, startTrim);
  std::reverse(pts.begin(), pts.end());
  cut(pts, endTrim);
  std::reverse(pts.begin(), pts.end());
  return pts;
}

} // namespace

void MeshPart::addQuad(const V3& a, const V3& b, const V3& c, const V3& d) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  const V3 n0 = cross(sub(b, a), sub(c, a));
  const bool up = n0[1] >= 0;
  const V3 n = normalize(up ? n0 : scale(n0, -1.0f));
  for (const V3* p : {&a, &b, &c, &d}) {
    positions.push_back(*p);
    normals.push_back(n);
  }
  if (up)
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  else
    indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

float terrainHeight(const RoadNetwork& net, float x, float z, const WorldGeometryOptions& o) {
  float h = 0.0f;
  for (const Area& a : net.areas) {
    if (a.kind != "water") continue;
    if (insideArea(a, x, z, 0.0f)) h = net.waterLevel - o.waterDepth;
  }
  // Raised roads carry embankments: the terrain rises to just under the road.
  for (const Road& r : net.roads) {
    if (r.kind == RoadKind::Water) continue;
    for (size_t i = 1; i < r.points.size(); ++i) {
      const V3& a = r.points[i - 1];
      const V3& b = r.points[i];
      if (std::max(a[1], b[1]) <= 0.01f) continue;
      float t = 0;
      const float d = distanceToSegmentXZ(x, z, a, b, t);
      const float y = a[1] + (b[1] - a[1]) * t - 0.05f;
      const float flat = r.width / 2 + 3.0f;
      h = std::max(h, y - o.embankmentSlope * std::max(0.0f, d - flat));
    }
  }
  // Raised plazas (the hill station) sit on level ground.
  for (const Area& a : net.areas)
    if (a.kind != "water" && a.center[1] > 0.01f && insideArea(a, x, z, 4.0f)) h = std::max(h, a.center[1] - 0.05f);
  return h;
}

WorldMeshes buildWorldGeometry(const RoadNetwork& net, const WorldGeometryOptions& o) {
  WorldMeshes w;
  // Junction patches where three or more roads meet.
  std::vector<int> degree(net.nodes.size(), 0);
  auto nodeIndex = [&](const std::string& id) {
    for (size_t i = 0; i < net.nodes.size(); ++i)
      if (net.nodes[i].id == id) return static_cast<int>(i);
    return -1;
  };
  for (const Road& r : net.roads) {
    ++degree[static_cast<size_t>(nodeIndex(r.from))];
    ++degree[static_cast<size_t>(nodeIndex(r.to))];
  }
  float junctionHalf = 0;
  for (const Road& r : net.roads)
    if (r.kind == RoadKind::City) junctionHalf = std::max(junctionHalf, r.width / 2);
  for (size_t i = 0; i < net.nodes.size(); ++i) {
    if (degree[i] < 3) continue;
    const V3 c = add(net.nodes[i].position, V3{0, 0.05f, 0});
    const float h = junctionHalf;
    w.roads.addQuad(add(c, V3{-h, 0, -h}), add(c, V3{h, 0, -h}), add(c, V3{h, 0, h}), add(c, V3{-h, 0, h}));
  }
  for (const Road& r : net.roads) {
    if (r.kind == RoadKind::Water) continue;
    const bool junctionFrom = degree[static_cast<size_t>(nodeIndex(r.from))] >= 3;
    const bool junctionTo = degree[static_cast<size_t>(nodeIndex(r.to))] >= 3;
    const std::vector<V3> pts = trimmed(r, junctionFrom ? junctionHalf : 0, junctionTo ? junctionHalf : 0);
    const float half = r.width / 2;
    addStrip(w.roads, pts, -half, half, 0.05f);
    addDashes(w.markings, pts, 3.0f, 4.0f, 0.12f, 0.07f);
    addStrip(w.markings, pts, half - 0.45f, half - 0.3f, 0.07f);
    addStrip(w.markings, pts, -half + 0.3f, -half + 0.45f, 0.07f);
    if (r.kind == RoadKind::City) {
      addStrip(w.pavements, pts, half, half + 3.0f, 0.2f);
      addStrip(w.pavements, pts, -half - 3.0f, -half, 0.2f);
    }
  }
  for (const Area& a : net.areas) {
    if (a.kind == "water") {
      const float hx = a.size[0] / 2, hz = a.size[1] / 2, y = net.waterLevel;
      w.water.addQuad({a.center[0] - hx, y, a.center[2] - hz}, {a.center[0] + hx, y, a.center[2] - hz},
                      {a.center[0] + hx, y, a.center[2] + hz}, {a.center[0] - hx, y, a.center[2] + hz});
    } else {
      const float hx = a.size[0] / 2, hz = a.size[1] / 2, y = a.center[1] + 0.04f;
      w.roads.addQuad({a.center[0] - hx, y, a.center[2] - hz}, {a.center[0] + hx, y, a.center[2] - hz},
                      {a.center[0] + hx, y, a.center[2] + hz}, {a.center[0] - hx, y, a.center[2] + hz});
    }
  }
  // Terrain grid over everything plus a margin.
  float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
  for (const RoadNode& n : net.nodes) {
    minX = std::min(minX, n.position[0]);
    maxX = std::max(maxX, n.position[0]);
    minZ = std::min(minZ, n.position[2]);
    maxZ = std::max(maxZ, n.position[2]);
  }
  minX -= o.margin;
  minZ -= o.margin;
  maxX += o.margin;
  maxZ += o.margin;
  w.bounds = {minX, minZ, maxX, maxZ};
  const int nx = static_cast<int>(std::ceil((maxX - minX) / o.terrainCell));
  const int nz = static_cast<int>(std::ceil((maxZ - minZ) / o.terrainCell));
  std::vector<float> heights(static_cast<size_t>((nx + 1) * (nz + 1)));
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i)
      heights[static_cast<size_t>(j * (nx + 1) + i)] = terrainHeight(net, minX + static_cast<float>(i) * o.terrainCell,
                                                                     minZ + static_cast<float>(j) * o.terrainCell, o);
  auto at = [&](int i, int j) {
    return V3{minX + static_cast<float>(i) * o.terrainCell, heights[static_cast<size_t>(j * (nx + 1) + i)],
              minZ + static_cast<float>(j) * o.terrainCell};
  };
  for (int j = 0; j <= nz; ++j) {
    for (int i = 0; i <= nx; ++i) {
      const V3 dx = sub(at(std::min(i + 1, nx), j), at(std::max(i - 1, 0), j));
      const V3 dz = sub(at(i, std::min(j + 1, nz)), at(i, std::max(j - 1, 0)));
      w.terrain.positions.push_back(at(i, j));
      w.terrain.normals.push_back(normalize(cross(dz, dx)));
    }
  }
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      const auto a = static_cast<std::uint32_t>(j * (nx + 1) + i);
      const auto b = a + 1, c = a + static_cast<std::uint32_t>(nx + 1), d = c + 1;
      w.terrain.indices.insert(w.terrain.indices.end(), {a, c, b, b, c, d});
    }
  }
  return w;
}

} // namespace content
