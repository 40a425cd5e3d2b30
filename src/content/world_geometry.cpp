#include "content/world_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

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

float dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The sideways vector where two pieces meet: along the bisector of their right-hand sides and
// long enough that both pieces keep their full width (capped at sharp turns).
V3 miter(const V3& r0, const V3& r1) {
  const V3 m = normalize(add(r0, r1));
  return scale(m, 1.0f / std::max(dot(m, r0), 0.5f));
}

// Where a road's strips end sideways: given at a node it shares (a join), else square to it.
struct StripEnds {
  std::optional<V3> start, end;
};

// The sideways vectors of a polyline's points, mitred at its bends.
std::vector<V3> sideways(const std::vector<V3>& pts, const StripEnds& ends) {
  std::vector<V3> rights(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    const V3 in = rightOf(sub(pts[i], pts[i == 0 ? 0 : i - 1]));
    const V3 out = rightOf(sub(pts[std::min(i + 1, pts.size() - 1)], pts[i]));
    rights[i] = i == 0 ? out : i + 1 == pts.size() ? in : miter(in, out);
  }
  if (ends.start) rights.front() = *ends.start;
  if (ends.end) rights.back() = *ends.end;
  return rights;
}

// A strip along a polyline between lateral offsets inner..outer (metres right of centre),
// raised by lift. Long pieces are cut into stretches of at most kStretch metres: a piece whose
// two ends are mitred differently is twisted, and short quads keep their creases small.
constexpr float kStretch = 20.0f;

// Equal pieces of at most `step` metres that cover `length`, at least one. Loops over the
// pieces count whole numbers: a float position stepped along a long length stops advancing.
// The cap only matters for lengths beyond the world's bounds.
constexpr int kMaxPieces = 1 << 16;
int piecesAlong(float length, float step) {
  const double n = std::ceil(static_cast<double>(length) / static_cast<double>(step));
  if (!(n >= 1.0)) return 1; // NaN too
  return static_cast<int>(std::min(n, static_cast<double>(kMaxPieces)));
}

void addStrip(MeshPart& part, const std::vector<V3>& pts, const std::vector<V3>& rights, float inner, float outer,
              float lift) {
  for (size_t i = 1; i < pts.size(); ++i) {
    const V3 a = add(pts[i - 1], V3{0, lift, 0}), b = add(pts[i], V3{0, lift, 0});
    const V3 seg = sub(b, a);
    const int n = piecesAlong(std::sqrt(dot(seg, seg)), kStretch);
    for (int k = 0; k < n; ++k) {
      const float t0 = static_cast<float>(k) / static_cast<float>(n),
                  t1 = static_cast<float>(k + 1) / static_cast<float>(n);
      const V3 p0 = add(a, scale(seg, t0)), p1 = add(a, scale(seg, t1));
      const V3 r0 = add(rights[i - 1], scale(sub(rights[i], rights[i - 1]), t0));
      const V3 r1 = add(rights[i - 1], scale(sub(rights[i], rights[i - 1]), t1));
      part.addQuad(add(p0, scale(r0, inner)), add(p0, scale(r0, outer)), add(p1, scale(r1, outer)),
                   add(p1, scale(r1, inner)));
    }
  }
}

// The upright edge of a strip at lateral offset `at`, from the centre line's height up to
// `top`, facing right of travel (outwardSign 1) or left (-1).
void addStripWall(MeshPart& part, const std::vector<V3>& pts, const std::vector<V3>& rights, float at, float top,
                  float outwardSign) {
  for (size_t i = 1; i < pts.size(); ++i) {
    const V3 a = add(pts[i - 1], scale(rights[i - 1], at));
    const V3 b = add(pts[i], scale(rights[i], at));
    const V3 out = scale(rightOf(sub(pts[i], pts[i - 1])), outwardSign);
    part.addQuadFacing(a, b, add(b, V3{0, top, 0}), add(a, V3{0, top, 0}), out);
  }
}

// An axis-aligned slab of pavement: the top into `tops`, the four sides into `walls`.
void addSlab(MeshPart& tops, MeshPart& walls, float x0, float z0, float x1, float z1, float y, float top) {
  const float t = y + top;
  tops.addQuad({x0, t, z0}, {x1, t, z0}, {x1, t, z1}, {x0, t, z1});
  walls.addQuadFacing({x0, y, z0}, {x1, y, z0}, {x1, t, z0}, {x0, t, z0}, {0, 0, -1});
  walls.addQuadFacing({x0, y, z1}, {x1, y, z1}, {x1, t, z1}, {x0, t, z1}, {0, 0, 1});
  walls.addQuadFacing({x0, y, z0}, {x0, y, z1}, {x0, t, z1}, {x0, t, z0}, {-1, 0, 0});
  walls.addQuadFacing({x1, y, z0}, {x1, y, z1}, {x1, t, z1}, {x1, t, z0}, {1, 0, 0});
}

// Dashes along the centre line, one every dash + gap metres, the spacing carried on over the
// polyline's bends.
void addDashes(MeshPart& part, const std::vector<V3>& pts, float dash, float gap, float halfWidth, float lift) {
  const float pitch = dash + gap;
  float carried = 0; // where the next dash starts on the current piece
  for (size_t i = 1; i < pts.size(); ++i) {
    const V3 seg = sub(pts[i], pts[i - 1]);
    const float len = std::sqrt(seg[0] * seg[0] + seg[1] * seg[1] + seg[2] * seg[2]);
    if (len < 1e-3f) continue;
    if (carried >= len) {
      carried -= len;
      continue;
    }
    const V3 dir = scale(seg, 1.0f / len);
    const V3 r = scale(rightOf(seg), halfWidth);
    // The dashes starting on this piece: at carried + k * pitch, below len.
    const int count = piecesAlong(len - carried, pitch);
    for (int k = 0; k < count; ++k) {
      const float s = carried + static_cast<float>(k) * pitch;
      const float e = std::min(s + dash, len);
      const V3 a = add(add(pts[i - 1], scale(dir, s)), V3{0, lift, 0});
      const V3 b = add(add(pts[i - 1], scale(dir, e)), V3{0, lift, 0});
      part.addQuad(sub(a, r), add(a, r), add(b, r), sub(b, r));
    }
    carried = std::max(0.0f, carried + static_cast<float>(count) * pitch - len);
  }
}

// Arrows painted along a one-way road, pointing its way: one every `pitch` metres at each
// lateral offset, a shaft with a head (a quad narrowing to a blunt tip, so neither of its
// triangles is flat).
void addArrows(MeshPart& part, const std::vector<V3>& pts, const std::vector<float>& offsets, float pitch, float lift) {
  constexpr float kShaft = 3.0f, kShaftHalf = 0.15f, kHead = 1.5f, kHeadHalf = 0.6f, kTipHalf = 0.05f;
  float next = pitch / 2; // distance of the next arrow's tail from the start of the current piece
  for (size_t i = 1; i < pts.size(); ++i) {
    const V3 seg = sub(pts[i], pts[i - 1]);
    const float len = std::sqrt(dot(seg, seg));
    if (len < 1e-3f) continue;
    const V3 dir = scale(seg, 1.0f / len), right = rightOf(seg);
    for (; next + kShaft + kHead <= len; next += pitch)
      for (float offset : offsets) {
        const V3 tail = add(add(pts[i - 1], scale(dir, next)), add(scale(right, offset), V3{0, lift, 0}));
        const V3 neck = add(tail, scale(dir, kShaft)), tip = add(neck, scale(dir, kHead));
        const V3 r = scale(right, kShaftHalf), h = scale(right, kHeadHalf), t = scale(right, kTipHalf);
        part.addQuad(sub(tail, r), add(tail, r), add(neck, r), sub(neck, r));
        part.addQuad(sub(neck, h), add(neck, h), add(tip, t), sub(tip, t));
      }
    next = std::max(0.0f, next - len);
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

// The triangles of a mesh part over each 10 m square, to find the surface under a point.
class SurfaceIndex {
public:
  explicit SurfaceIndex(const MeshPart& part) : part_(part) {
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
      float x0 = std::numeric_limits<float>::max(), z0 = x0, x1 = -x0, z1 = -x0;
      for (size_t k = 0; k < 3; ++k) {
        const V3& p = part.positions[part.indices[t + k]];
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), z0 = std::min(z0, p[2]), z1 = std::max(z1, p[2]);
      }
      // Only a triangle of a network beyond the world's bounds spans this far (or is not finite).
      if (!(x1 - x0 < kMaxSpan && z1 - z0 < kMaxSpan)) continue;
      for (long i = cell(x0); i <= cell(x1); ++i)
        for (long j = cell(z0); j <= cell(z1); ++j) cells_[key(i, j)].push_back(t);
    }
  }
  // The highest point of the surface over (x, z), if it covers it.
  std::optional<float> heightAt(float x, float z) const {
    const auto it = cells_.find(key(cell(x), cell(z)));
    if (it == cells_.end()) return std::nullopt;
    std::optional<float> best;
    for (size_t t : it->second) {
      const V3& a = part_.positions[part_.indices[t]];
      const V3& b = part_.positions[part_.indices[t + 1]];
      const V3& c = part_.positions[part_.indices[t + 2]];
      const float det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
      if (std::abs(det) < 1e-9f) continue;
      const float u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / det;
      const float v = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / det;
      if (u < -1e-4f || v < -1e-4f || u + v > 1.0f + 1e-4f) continue;
      const float y = u * a[1] + v * b[1] + (1.0f - u - v) * c[1];
      if (!best || y > *best) best = y;
    }
    return best;
  }

private:
  static constexpr float kMaxSpan = 2000.0f; // metres
  static long cell(float v) { return static_cast<long>(std::floor(v / 10.0f)); }
  static long long key(long i, long j) { return (static_cast<long long>(i) << 32) ^ (j & 0xffffffffLL); }
  const MeshPart& part_;
  std::unordered_map<long long, std::vector<size_t>> cells_;
};

// Lays the markings onto the asphalt, `lift` over it: where the road bends on a slope its
// surface warps between the mitre and the square cut, and a marking built from the centre line
// alone would sink into it. Each quad's normal follows its corners.
void drapeOver(MeshPart& markings, const MeshPart& roads, float lift) {
  const SurfaceIndex under(roads);
  for (V3& p : markings.positions)
    if (const auto y = under.heightAt(p[0], p[2])) p[1] = *y + lift;
  for (size_t q = 0; q + 3 < markings.positions.size(); q += 4) {
    const V3 n = cross(sub(markings.positions[q + 1], markings.positions[q]),
                       sub(markings.positions[q + 2], markings.positions[q]));
    const V3 up = normalize(n[1] >= 0 ? n : scale(n, -1.0f));
    for (size_t k = 0; k < 4; ++k) markings.normals[q + k] = up;
  }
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

void MeshPart::addQuadFacing(const V3& a, const V3& b, const V3& c, const V3& d, const V3& outward) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  const V3 n0 = cross(sub(b, a), sub(c, a));
  const bool along = dot(n0, outward) >= 0;
  const V3 n = normalize(along ? n0 : scale(n0, -1.0f));
  for (const V3* p : {&a, &b, &c, &d}) {
    positions.push_back(*p);
    normals.push_back(n);
  }
  if (along)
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

namespace {

// A road's direction of travel leaving a node it starts or ends at (horizontal, unit).
V3 leaving(const Road& r, bool atStart) {
  const size_t n = r.points.size();
  const V3 d = atStart ? sub(r.points[1], r.points[0]) : sub(r.points[n - 2], r.points[n - 1]);
  return normalize(V3{d[0], 0, d[2]});
}

constexpr float kWalk = 3.0f; // pavement width
constexpr float kKerb = 0.2f; // pavement height over the road's centre line

// The four sides of a junction square, and which way a road leaving the node goes out of it.
constexpr std::array<V3, 4> kSides = {V3{1, 0, 0}, V3{-1, 0, 0}, V3{0, 0, 1}, V3{0, 0, -1}};
size_t sideOf(const V3& d) {
  size_t best = 0;
  for (size_t k = 1; k < kSides.size(); ++k)
    if (dot(d, kSides[k]) > dot(d, kSides[best])) best = k;
  return best;
}

// A road as it leaves a junction: by which side of the square, and where its edges run. Its
// centre drifts sideways by `slope` per metre out along that side's axis (roads can come in at
// an angle) and its edges lie `spread` either side of the centre, measured across the axis.
struct Mouth {
  float half = 0, slope = 0, spread = 0;
  // How far from the node its edge on the given side (+1 or -1 across the axis) lies at t out.
  float reach(float t, float across) const { return across * slope * t + spread; }
};

struct Junction {
  const RoadNode* node = nullptr;
  float cityHalf = 0; // 0 when no city road meets here (no pavement)
  std::array<std::optional<Mouth>, 4> mouths;
  std::vector<V3> corners; // of the road ends around it, for the asphalt between them
};

// Across-axis of a side: z for the x sides, x for the z sides.
V3 acrossOf(size_t side) { return side < 2 ? V3{0, 0, 1} : V3{1, 0, 0}; }

// An upward-facing triangle fan over a convex outline (the corners in any order around it).
void addConvex(MeshPart& part, std::vector<V3> pts) {
  // Monotone-chain hull in x-z.
  std::sort(pts.begin(), pts.end(),
            [](const V3& a, const V3& b) { return a[0] < b[0] || (a[0] == b[0] && a[2] < b[2]); });
  auto turn = [](const V3& o, const V3& a, const V3& b) {
    return (a[0] - o[0]) * (b[2] - o[2]) - (a[2] - o[2]) * (b[0] - o[0]);
  };
  std::vector<V3> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t start = hull.size();
    for (const V3& p : pts) {
      while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 1e-6f) hull.pop_back();
      hull.push_back(p);
    }
    hull.pop_back();
    std::reverse(pts.begin(), pts.end());
  }
  if (hull.size() < 3) return;
  const auto base = static_cast<std::uint32_t>(part.positions.size());
  for (const V3& p : hull) {
    part.positions.push_back(p);
    part.normals.push_back({0, 1, 0});
  }
  // The hull turns from +x towards +z as it goes round, so (0, i + 1, i) puts
  // cross(b - a, c - a) up.
  for (std::uint32_t i = 1; i + 1 < hull.size(); ++i)
    part.indices.insert(part.indices.end(), {base, base + i + 1, base + i});
}

// The asphalt between the road ends of a junction and, in the city, its pavement: a slab on
// each corner beside the roads there, and one along each side no road leaves from.
void addJunction(WorldMeshes& w, const Junction& j) {
  addConvex(w.roads, j.corners);
  if (j.cityHalf <= 0) return;
  const V3 c = j.node->position;
  auto slab = [&](float x0, float x1, float z0, float z1) {
    addSlab(w.pavements, w.kerbs, c[0] + std::min(x0, x1), c[2] + std::min(z0, z1), c[0] + std::max(x0, x1),
            c[2] + std::max(z0, z1), c[1], kKerb);
  };
  // How far across a side's axis the pavement keeps from the node, beside the stretch t0..t1
  // out along it, on the given side across.
  auto clear = [&](size_t side, float across, float t0, float t1) {
    const auto& m = j.mouths[side];
    return m ? std::max(m->reach(t0, across), m->reach(t1, across)) : j.cityHalf;
  };
  for (size_t xs : {0u, 1u})
    for (size_t zs : {2u, 3u}) {
      const float sx = kSides[xs][0], sz = kSides[zs][2];
      // Beside the road out along z (across it is x) and the road out along x (across it is z).
      const float z0 = clear(xs, sz, 0, j.cityHalf + kWalk + 2), x0 = clear(zs, sx, 0, j.cityHalf + kWalk + 2);
      const float x = clear(zs, sx, z0, z0 + kWalk), z = clear(xs, sz, x0, x0 + kWalk);
      slab(sx * x, sx * (x + kWalk), sz * z, sz * (z + kWalk));
      if (!j.mouths[xs]) slab(sx * clear(zs, sx, 0, z), sx * (clear(zs, sx, 0, z) + kWalk), 0, sz * z);
      if (!j.mouths[zs]) slab(0, sx * x, sz * clear(xs, sz, 0, x), sz * (clear(xs, sz, 0, x) + kWalk));
    }
}

} // namespace

WorldMeshes buildWorldGeometry(const RoadNetwork& net, const WorldGeometryOptions& o) {
  WorldMeshes w;
  // Which roads meet at each node, and where they end sideways there.
  std::vector<std::vector<std::pair<size_t, bool>>> meeting(net.nodes.size()); // road, starts here
  auto nodeIndex = [&](const std::string& id) {
    for (size_t i = 0; i < net.nodes.size(); ++i)
      if (net.nodes[i].id == id) return static_cast<int>(i);
    return -1;
  };
  for (size_t i = 0; i < net.roads.size(); ++i) {
    const Road& r = net.roads[i];
    if (r.kind == RoadKind::Water || r.points.size() < 2) continue;
    if (const int f = nodeIndex(r.from); f >= 0) meeting[static_cast<size_t>(f)].push_back({i, true});
    if (const int t = nodeIndex(r.to); t >= 0) meeting[static_cast<size_t>(t)].push_back({i, false});
  }
  std::vector<StripEnds> ends(net.roads.size());
  std::vector<std::array<float, 2>> trims(net.roads.size(), {0.0f, 0.0f}); // start, end
  std::vector<Junction> junctions;
  std::vector<std::array<int, 2>> junctionAt(net.roads.size(), {-1, -1}); // start, end
  for (size_t n = 0; n < net.nodes.size(); ++n) {
    const auto& at = meeting[n];
    if (at.size() == 2) {
      // Two roads go on into each other: both end on the mitre between them.
      const auto [i, iStarts] = at[0];
      const auto [j, jStarts] = at[1];
      // Along a path that arrives by road i and leaves by road j, the right-hand side is -ri
      // before the node and rj after it; each road's own right is that or its reverse.
      const V3 ri = rightOf(leaving(net.roads[i], iStarts)), rj = rightOf(leaving(net.roads[j], jStarts));
      const V3 m = miter(scale(ri, -1.0f), rj);
      const V3 mi = scale(m, iStarts ? -1.0f : 1.0f), mj = scale(m, jStarts ? 1.0f : -1.0f);
      (iStarts ? ends[i].start : ends[i].end) = mi;
      (jStarts ? ends[j].start : ends[j].end) = mj;
    } else if (at.size() >= 3) {
      Junction j;
      j.node = &net.nodes[n];
      float half = 0;
      for (const auto& [i, starts] : at) {
        const Road& r = net.roads[i];
        half = std::max(half, r.width / 2);
        if (r.kind == RoadKind::City) j.cityHalf = std::max(j.cityHalf, r.width / 2);
        const V3 d = leaving(r, starts);
        const size_t side = sideOf(d);
        const float out = std::max(dot(d, kSides[side]), 0.5f);
        const Mouth m{r.width / 2, dot(d, acrossOf(side)) / out, r.width / 2 / out};
        if (!j.mouths[side] || j.mouths[side]->half < m.half) j.mouths[side] = m;
      }
      for (const auto& [i, starts] : at) {
        // The road ends on a square round the node, cut along its side (roads may come in at
        // an angle); the asphalt between the ends closes the junction.
        const V3 d = leaving(net.roads[i], starts);
        const V3& side = kSides[sideOf(d)];
        trims[i][starts ? 0 : 1] = half / std::max(dot(d, side), 0.5f);
        const V3 along = rightOf(side), own = scale(rightOf(d), starts ? 1.0f : -1.0f);
        (starts ? ends[i].start : ends[i].end) = scale(along, 1.0f / dot(along, own));
        junctionAt[i][starts ? 0 : 1] = static_cast<int>(junctions.size());
      }
      junctions.push_back(std::move(j));
    }
  }
  for (size_t i = 0; i < net.roads.size(); ++i) {
    const Road& r = net.roads[i];
    if (r.kind == RoadKind::Water || r.points.size() < 2) continue;
    const std::vector<V3> pts = trimmed(r, trims[i][0], trims[i][1]);
    const std::vector<V3> rights = sideways(pts, ends[i]);
    const float half = r.width / 2;
    addStrip(w.roads, pts, rights, -half, half, 0.05f);
    for (int e = 0; e < 2; ++e) {
      if (junctionAt[i][e] < 0) continue;
      const V3& p = e == 0 ? pts.front() : pts.back();
      const V3& side = e == 0 ? rights.front() : rights.back();
      auto& corners = junctions[static_cast<size_t>(junctionAt[i][e])].corners;
      corners.push_back(add(add(p, scale(side, half)), V3{0, 0.05f, 0}));
      corners.push_back(add(add(p, scale(side, -half)), V3{0, 0.05f, 0}));
    }
    // A one-way road has no centre line to keep to: arrows down both halves instead.
    if (r.oneWay)
      addArrows(w.markings, pts, {-half / 2, half / 2}, 30.0f, 0.07f);
    else
      addDashes(w.markings, pts, 3.0f, 4.0f, 0.12f, 0.07f);
    addStrip(w.markings, pts, rights, half - 0.45f, half - 0.3f, 0.07f);
    addStrip(w.markings, pts, rights, -half + 0.3f, -half + 0.45f, 0.07f);
    if (r.kind == RoadKind::City) {
      addStrip(w.pavements, pts, rights, half, half + kWalk, kKerb);
      addStrip(w.pavements, pts, rights, -half - kWalk, -half, kKerb);
      addStripWall(w.kerbs, pts, rights, half, kKerb, -1.0f);
      addStripWall(w.kerbs, pts, rights, half + kWalk, kKerb, 1.0f);
      addStripWall(w.kerbs, pts, rights, -half, kKerb, 1.0f);
      addStripWall(w.kerbs, pts, rights, -half - kWalk, kKerb, -1.0f);
    }
  }
  for (const Junction& j : junctions) addJunction(w, j);
  drapeOver(w.markings, w.roads, 0.02f);
  for (const Area& a : net.areas) {
    if (a.kind == "water") {
      // One terrain cell wider all round, so it reaches the shore where the basin's slope
      // rises through the water level.
      const float hx = a.size[0] / 2 + o.terrainCell, hz = a.size[1] / 2 + o.terrainCell, y = net.waterLevel;
      w.water.addQuad({a.center[0] - hx, y, a.center[2] - hz}, {a.center[0] + hx, y, a.center[2] - hz},
                      {a.center[0] + hx, y, a.center[2] + hz}, {a.center[0] - hx, y, a.center[2] + hz});
    } else {
      const float hx = a.size[0] / 2, hz = a.size[1] / 2, y = a.center[1] + 0.04f;
      w.roads.addQuad({a.center[0] - hx, y, a.center[2] - hz}, {a.center[0] + hx, y, a.center[2] - hz},
                      {a.center[0] + hx, y, a.center[2] + hz}, {a.center[0] - hx, y, a.center[2] + hz});
    }
  }
  // Terrain grid over everything plus a margin.
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  if (!net.nodes.empty()) {
    minX = minZ = std::numeric_limits<float>::max();
    maxX = maxZ = -minX;
  }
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
  // Cells of the requested size; only a span far beyond the world's bounds would need more
  // than the cap, and then the cells stretch to cover it.
  constexpr int kMaxTerrainCells = 4096;
  const int nx = std::min(piecesAlong(maxX - minX, o.terrainCell), kMaxTerrainCells);
  const int nz = std::min(piecesAlong(maxZ - minZ, o.terrainCell), kMaxTerrainCells);
  const float cellX = nx < kMaxTerrainCells ? o.terrainCell : (maxX - minX) / static_cast<float>(nx);
  const float cellZ = nz < kMaxTerrainCells ? o.terrainCell : (maxZ - minZ) / static_cast<float>(nz);
  const size_t rowLength = static_cast<size_t>(nx) + 1;
  auto vertex = [rowLength](int i, int j) { return static_cast<size_t>(j) * rowLength + static_cast<size_t>(i); };
  std::vector<float> heights(rowLength * (static_cast<size_t>(nz) + 1));
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i)
      heights[vertex(i, j)] =
          terrainHeight(net, minX + static_cast<float>(i) * cellX, minZ + static_cast<float>(j) * cellZ, o);
  auto at = [&](int i, int j) {
    return V3{minX + static_cast<float>(i) * cellX, heights[vertex(i, j)], minZ + static_cast<float>(j) * cellZ};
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
      const auto a = static_cast<std::uint32_t>(vertex(i, j));
      const auto b = a + 1, c = static_cast<std::uint32_t>(vertex(i, j + 1)), d = c + 1;
      w.terrain.indices.insert(w.terrain.indices.end(), {a, c, b, b, c, d});
    }
  }
  return w;
}

} // namespace content
