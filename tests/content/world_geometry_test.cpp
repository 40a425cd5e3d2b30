// The world's triangle meshes seen from above: roads keep their width through bends, joins and
// junctions, pavements line the city roads and turn their corners, markings lie just over the
// asphalt, walls face out, and the water reaches the shore.

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

#include "content/json_reader.h"
#include "content/world_geometry.h"

namespace {

using V3 = std::array<float, 3>;

// The triangles of a mesh part over each 10 m square, for looking down at a point.
class TopView {
public:
  explicit TopView(const content::MeshPart& part) : part_(part) {
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
      float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
      for (int k = 0; k < 3; ++k) {
        const V3& p = part.positions[part.indices[t + k]];
        x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), z0 = std::min(z0, p[2]), z1 = std::max(z1, p[2]);
      }
      for (int i = cell(x0); i <= cell(x1); ++i)
        for (int j = cell(z0); j <= cell(z1); ++j) cells_[{i, j}].push_back(t);
    }
  }
  // The highest upward-facing surface of the part over (x, z), if any.
  std::optional<float> heightAt(float x, float z) const {
    const auto it = cells_.find({cell(x), cell(z)});
    if (it == cells_.end()) return std::nullopt;
    std::optional<float> best;
    for (size_t t : it->second) {
      const V3& a = part_.positions[part_.indices[t]];
      const V3& b = part_.positions[part_.indices[t + 1]];
      const V3& c = part_.positions[part_.indices[t + 2]];
      const float det = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
      if (std::abs(det) < 1e-9f) continue; // upright
      const float u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / det;
      const float v = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / det;
      if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
      const float y = u * a[1] + v * b[1] + (1 - u - v) * c[1];
      if (!best || y > *best) best = y;
    }
    return best;
  }
  bool covers(float x, float z) const { return heightAt(x, z).has_value(); }

private:
  static int cell(float v) { return static_cast<int>(std::floor(v / 10.0f)); }
  const content::MeshPart& part_;
  std::map<std::pair<int, int>, std::vector<size_t>> cells_;
};

V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// The horizontal unit direction of a, and the direction to its right.
V3 flat(const V3& a) {
  const float l = std::hypot(a[0], a[2]);
  return {a[0] / l, 0, a[2] / l};
}
V3 rightOf(const V3& d) { return flat({d[2], 0, -d[0]}); }
V3 at(const V3& p, const V3& dir, float along, const V3& side, float across) {
  return {p[0] + dir[0] * along + side[0] * across, p[1], p[2] + dir[2] * along + side[2] * across};
}

// On the outside of a bend from dIn to dOut at `joint`, the corners of both pieces' full width
// are road (a join that pinches the road cuts them off). Returns whether it is a bend at all.
int outsideCornersAreRoad(const TopView& roads, const std::string& what, const V3& joint, const V3& dIn, const V3& dOut,
                          float h) {
  const V3 r = rightOf(dIn);
  const float turn = dOut[0] * r[0] + dOut[2] * r[2];
  if (std::abs(turn) < 0.05f) return 0; // nearly straight
  const float outside = turn > 0 ? -1.0f : 1.0f;
  for (const V3& d : {dIn, dOut}) {
    const V3 q = at(joint, d, 0, rightOf(d), outside * 0.95f * h);
    EXPECT_TRUE(roads.covers(q[0], q[2]))
        << what << ": the outer corner of the bend at " << joint[0] << ", " << joint[2];
  }
  return 1;
}

class WorldGeometryCheck : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    net_ = new content::RoadNetwork(content::loadRoadNetwork(content::contentPath("world/roads.json")));
    world_ = new content::WorldMeshes(content::buildWorldGeometry(*net_));
  }
  static void TearDownTestSuite() {
    delete world_;
    delete net_;
  }
  // How many roads (not on the water) meet at each node.
  static std::map<std::string, int> degrees() {
    std::map<std::string, int> d;
    for (const auto& r : net_->roads)
      if (r.kind != content::RoadKind::Water) ++d[r.from], ++d[r.to];
    return d;
  }
  static content::RoadNetwork* net_;
  static content::WorldMeshes* world_;
};
content::RoadNetwork* WorldGeometryCheck::net_ = nullptr;
content::WorldMeshes* WorldGeometryCheck::world_ = nullptr;

TEST_F(WorldGeometryCheck, RoadsKeepTheirWidthThroughBendsJoinsAndJunctions) {
  const TopView roads(world_->roads);
  const auto degree = degrees();
  int bends = 0;
  for (const auto& r : net_->roads) {
    if (r.kind == content::RoadKind::Water) continue;
    const float h = r.width / 2;
    const auto& p = r.points;
    for (size_t i = 1; i < p.size(); ++i) {
      const V3 d = flat(sub(p[i], p[i - 1])), side = rightOf(d);
      const float len = std::hypot(p[i][0] - p[i - 1][0], p[i][2] - p[i - 1][2]);
      // Bends (inside the road, or where it runs into one other road) are looked at below.
      const bool bendBefore = i > 1 || degree.at(r.from) == 2, bendAfter = i + 1 < p.size() || degree.at(r.to) == 2;
      for (float s = bendBefore ? 1.2f * h : 0.0f; s <= len - (bendAfter ? 1.2f * h : 0.0f); s += 1.0f)
        for (float across : {-0.9f * h, 0.0f, 0.9f * h}) {
          const V3 q = at(p[i - 1], d, s, side, across);
          EXPECT_TRUE(roads.covers(q[0], q[2])) << r.id << " at " << s << " m of piece " << i << ", " << across;
        }
    }
    for (size_t i = 1; i + 1 < p.size(); ++i)
      bends += outsideCornersAreRoad(roads, r.id, p[i], flat(sub(p[i], p[i - 1])), flat(sub(p[i + 1], p[i])), h);
  }
  // Where two roads run into each other, the same holds across the node.
  for (const auto& [id, count] : degree) {
    if (count != 2) continue;
    std::vector<std::pair<const content::Road*, V3>> leaving;
    for (const auto& r : net_->roads) {
      if (r.kind == content::RoadKind::Water) continue;
      const auto& q = r.points;
      if (r.from == id) leaving.push_back({&r, flat(sub(q[1], q[0]))});
      if (r.to == id) leaving.push_back({&r, flat(sub(q[q.size() - 2], q.back()))});
    }
    ASSERT_EQ(leaving.size(), 2u) << id;
    const V3 arrive{-leaving[0].second[0], 0, -leaving[0].second[2]};
    bends += outsideCornersAreRoad(roads, id, net_->node(id)->position, arrive, leaving[1].second,
                                   std::min(leaving[0].first->width, leaving[1].first->width) / 2);
  }
  EXPECT_GT(bends, 10) << "the network has bends to look at";
}

TEST_F(WorldGeometryCheck, PavementsLineTheCityRoadsTurnTheJunctionCornersAndKeepOffTheRoads) {
  const TopView pavements(world_->pavements);
  for (const auto& r : net_->roads) {
    const float h = r.width / 2;
    const auto& p = r.points;
    for (size_t i = 1; i < p.size(); ++i) {
      const V3 d = flat(sub(p[i], p[i - 1])), side = rightOf(d);
      const float len = std::hypot(p[i][0] - p[i - 1][0], p[i][2] - p[i - 1][2]);
      for (float s = 0; s <= len; s += 2.0f) {
        for (float across : {-0.9f * h, 0.0f, 0.9f * h}) {
          const V3 q = at(p[i - 1], d, s, side, across);
          EXPECT_FALSE(pavements.covers(q[0], q[2])) << r.id << ": pavement on the road at " << s << " m";
        }
        if (r.kind != content::RoadKind::City || s < h + 3 || s > len - h - 3) continue;
        for (float across : {-h - 1.5f, h + 1.5f}) {
          const V3 q = at(p[i - 1], d, s, side, across);
          EXPECT_TRUE(pavements.covers(q[0], q[2])) << r.id << ": no pavement beside it at " << s << " m";
        }
      }
    }
  }
  // Around each city junction: the four corners, and the side no road leaves from.
  int junctions = 0;
  for (const auto& [id, count] : degrees()) {
    if (count < 3) continue;
    const content::RoadNode* node = net_->node(id);
    ASSERT_NE(node, nullptr);
    std::array<float, 4> half{}; // of the road leaving by each side: +x, -x, +z, -z (0: none)
    float cityHalf = 0;
    for (const auto& r : net_->roads) {
      if (r.from != id && r.to != id) continue;
      if (r.kind == content::RoadKind::City) cityHalf = std::max(cityHalf, r.width / 2);
      const auto& pts = r.points;
      const V3 d = r.from == id ? flat(sub(pts[1], pts[0])) : flat(sub(pts[pts.size() - 2], pts.back()));
      float& h = half[std::abs(d[0]) > std::abs(d[2]) ? (d[0] > 0 ? 0 : 1) : (d[2] > 0 ? 2 : 3)];
      h = std::max(h, r.width / 2);
    }
    if (cityHalf == 0) continue;
    ++junctions;
    auto beside = [&](size_t side) { return half[side] > 0 ? half[side] : cityHalf; };
    const float x = node->position[0], z = node->position[2];
    for (size_t xs : {0u, 1u})
      for (size_t zs : {2u, 3u}) {
        // Beside the road along z (its half sets x) and the one along x; roads coming in at an
        // angle push the corner out a little.
        const float sx = xs == 0 ? 1.0f : -1.0f, sz = zs == 2 ? 1.0f : -1.0f;
        bool covered = false;
        for (float dx : {1.5f, 2.5f})
          for (float dz : {1.5f, 2.5f})
            covered = covered || pavements.covers(x + sx * (beside(zs) + dx), z + sz * (beside(xs) + dz));
        EXPECT_TRUE(covered) << id << ": the corner " << sx << ", " << sz;
      }
    const std::array<std::array<float, 2>, 4> sides = {
        {{cityHalf + 1.5f, 0}, {-cityHalf - 1.5f, 0}, {0, cityHalf + 1.5f}, {0, -cityHalf - 1.5f}}};
    for (size_t k = 0; k < 4; ++k)
      if (half[k] == 0) {
        EXPECT_TRUE(pavements.covers(x + sides[k][0], z + sides[k][1])) << id << ": the closed side " << k;
      }
  }
  EXPECT_GT(junctions, 20);
}

TEST_F(WorldGeometryCheck, MarkingsLieJustOverTheAsphalt) {
  const TopView roads(world_->roads);
  ASSERT_GT(world_->markings.positions.size(), 0u);
  for (const V3& m : world_->markings.positions) {
    const auto road = roads.heightAt(m[0], m[2]);
    ASSERT_TRUE(road) << "a marking off the road at " << m[0] << ", " << m[2];
    EXPECT_GE(m[1] - *road, 0.01f) << m[0] << ", " << m[2];
    EXPECT_LE(m[1] - *road, 0.03f) << m[0] << ", " << m[2];
  }
}

TEST_F(WorldGeometryCheck, EveryTriangleTurnsItsFrontToItsNormalAndKerbsStandUpright) {
  struct Part {
    const char* name;
    const content::MeshPart* part;
  };
  const Part parts[] = {{"roads", &world_->roads}, {"markings", &world_->markings}, {"pavements", &world_->pavements},
                        {"kerbs", &world_->kerbs}, {"terrain", &world_->terrain},   {"water", &world_->water}};
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    ASSERT_GT(p.part->triangleCount(), 0u);
    for (size_t t = 0; t + 2 < p.part->indices.size(); t += 3) {
      const auto i = p.part->indices[t], j = p.part->indices[t + 1], k = p.part->indices[t + 2];
      const V3 u = sub(p.part->positions[j], p.part->positions[i]), v = sub(p.part->positions[k], p.part->positions[i]);
      const V3 front{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      for (auto n : {i, j, k}) {
        const V3& normal = p.part->normals[n];
        ASSERT_GT(front[0] * normal[0] + front[1] * normal[1] + front[2] * normal[2], 0.0f) << "triangle " << t / 3;
      }
    }
  }
  for (const V3& n : world_->kerbs.normals) EXPECT_NEAR(n[1], 0.0f, 1e-5f);
}

TEST_F(WorldGeometryCheck, WaterReachesTheShoreWhereverTheGroundIsUnderTheWaterLevel) {
  const TopView terrain(world_->terrain), water(world_->water);
  int underWater = 0;
  for (const auto& a : net_->areas) {
    if (a.kind != "water") continue;
    // The band along the edge of the harbour, where the basin's slope comes up.
    const float hx = a.size[0] / 2, hz = a.size[1] / 2, band = 40.0f;
    for (float x = a.center[0] - hx - band; x <= a.center[0] + hx + band; x += 4.0f)
      for (float z = a.center[2] - hz - band; z <= a.center[2] + hz + band; z += 4.0f) {
        const bool edge =
            std::abs(std::abs(x - a.center[0]) - hx) < band || std::abs(std::abs(z - a.center[2]) - hz) < band;
        if (!edge) continue;
        const auto ground = terrain.heightAt(x, z);
        if (!ground || *ground > net_->waterLevel - 0.05f) continue;
        ++underWater;
        EXPECT_TRUE(water.covers(x, z)) << "dry basin at " << x << ", " << z;
      }
  }
  EXPECT_GT(underWater, 100);
}

} // namespace
