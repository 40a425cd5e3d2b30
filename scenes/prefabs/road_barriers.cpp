#include "scenes/prefabs/road_barriers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics.h"
#include "platform/rendering.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

Vec3 toVec(const std::array<float, 3>& p) { return {p[0], p[1], p[2]}; }

Vec3 flatUnit(Vec3 d) {
  d.y = 0;
  const float len = engine::magnitude(d);
  return len > 1e-6f ? d / len : Vec3(0, 0, 1);
}

// Right of a horizontal direction of travel.
Vec3 rightOf(const Vec3& dir) { return {dir.z, 0, -dir.x}; }

// Our direction of travel carried on through `node` by the one other road there (none or
// several: false). `atOurEnd`: the node ends our road, so the other road's leaving direction
// is wanted; otherwise it starts it, and the direction that enters the node.
bool neighbourDirection(const content::RoadNetwork& net, const content::Road& self, const std::string& node,
                        bool atOurEnd, Vec3& out) {
  int found = 0;
  for (const content::Road& r : net.roads) {
    if (&r == &self || r.kind == content::RoadKind::Water || r.points.size() < 2) continue;
    const size_t n = r.points.size();
    if (r.from == node) {
      const Vec3 d = flatUnit(toVec(r.points[1]) - toVec(r.points[0]));
      out = atOurEnd ? d : -d;
      ++found;
    } else if (r.to == node) {
      const Vec3 d = flatUnit(toVec(r.points[n - 1]) - toVec(r.points[n - 2]));
      out = atOurEnd ? -d : d;
      ++found;
    }
  }
  return found == 1;
}

// The point `offset` metres right of vertex i, mitred between the segments on either side.
Vec3 offsetVertex(const content::RoadNetwork& net, const content::Road& r, size_t i, float offset) {
  const size_t n = r.points.size();
  const Vec3 p = toVec(r.points[i]);
  Vec3 in, out;
  const bool hasIn = i > 0, hasOut = i + 1 < n;
  if (hasIn) in = flatUnit(p - toVec(r.points[i - 1]));
  if (hasOut) out = flatUnit(toVec(r.points[i + 1]) - p);
  if (!hasIn && !neighbourDirection(net, r, r.from, false, in)) in = out;
  if (!hasOut && !neighbourDirection(net, r, r.to, true, out)) out = in;
  // Along the bisector of the corner, far enough out that both rails keep their distance.
  const Vec3 side = rightOf(flatUnit(in + out));
  const float cosHalf = std::max(glm::dot(side, rightOf(out)), 0.5f);
  return p + side * (offset / cosHalf);
}

platform::MeshRef railMesh(float length) {
  auto m = std::make_shared<platform::Mesh>("GuardRail");
  // A steel beam on posts every few metres.
  m->add(PrimitiveShape::Box, {0, kBarrierHeight - 0.3f, 0}, {0.12f, 0.35f, length}, 0);
  const int posts = std::max(1, static_cast<int>(length / 4.0f));
  for (int k = 0; k <= posts; ++k) {
    const float z = -length / 2 + length * static_cast<float>(k) / static_cast<float>(posts);
    m->add(PrimitiveShape::Box, {0, (kBarrierHeight - 0.3f) / 2, z}, {0.15f, kBarrierHeight - 0.3f, 0.15f}, 1);
  }
  return m;
}

std::vector<platform::MaterialRef> railMaterials() {
  static std::vector<platform::MaterialRef> mats = [] {
    auto beam = platform::Materials::create("GuardRailBeam", {0.78f, 0.8f, 0.83f, 1});
    auto post = platform::Materials::create("GuardRailPost", {0.35f, 0.36f, 0.38f, 1});
    return std::vector<platform::MaterialRef>{beam, post};
  }();
  return mats;
}

} // namespace

std::vector<BarrierRail> barrierRails(const content::RoadNetwork& net) {
  std::vector<BarrierRail> rails;
  for (const content::Road& r : net.roads) {
    if (r.kind == content::RoadKind::Water || r.points.size() < 2) continue;
    const float offset = r.width / 2 + kBarrierEdgeGap;
    for (float side : {1.0f, -1.0f})
      for (size_t i = 0; i + 1 < r.points.size(); ++i) {
        // Only the part of the stretch that stands high enough: where the road climbs out of
        // the flat, the rail starts once there is a drop beside it, clear of the junction.
        const float ya = r.points[i][1], yb = r.points[i + 1][1];
        if (std::max(ya, yb) < kBarrierRaisedHeight) continue;
        const float t0 = ya >= kBarrierRaisedHeight ? 0.0f : (kBarrierRaisedHeight - ya) / (yb - ya);
        const float t1 = yb >= kBarrierRaisedHeight ? 1.0f : (kBarrierRaisedHeight - ya) / (yb - ya);
        const Vec3 a = offsetVertex(net, r, i, offset * side), b = offsetVertex(net, r, i + 1, offset * side);
        rails.push_back({a + (b - a) * t0, a + (b - a) * t1});
      }
  }
  return rails;
}

GameObject& buildRoadBarriers(const content::RoadNetwork& net) {
  GameObject& root = GameObject::create("RoadBarriers");
  int n = 0;
  for (const BarrierRail& rail : barrierRails(net)) {
    const Vec3 d = rail.b - rail.a;
    const float flatLength = std::hypot(d.x, d.z);
    const float length = engine::magnitude(d);
    if (length < 0.1f) continue;
    GameObject& g = GameObject::create("GuardRail_" + std::to_string(++n), &root.transform());
    g.transform().setPosition((rail.a + rail.b) * 0.5f);
    const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    const float pitch = -std::atan2(d.y, flatLength) * engine::kRad2Deg;
    g.transform().setRotation(engine::quatFromEuler({pitch, yaw, 0}));
    auto& r = g.addComponent<platform::MeshRenderer>();
    r.setMesh(railMesh(length));
    r.setMaterials(railMaterials());
    // The solid part in short blocks: a thin box a hundred metres long makes the physics report
    // contacts well beyond its faces. Each block reaches a little down into the embankment, so
    // nothing slips under the rail on a slope.
    const int blocks = std::max(1, static_cast<int>(std::ceil(length / kBarrierBlockLength)));
    const float block = length / static_cast<float>(blocks);
    for (int k = 0; k < blocks; ++k) {
      GameObject& piece = GameObject::create("GuardRailBlock", &g.transform());
      piece.transform().setLocalPosition({0, 0, -length / 2 + block * (static_cast<float>(k) + 0.5f)});
      piece.addComponent<engine::BoxCollider>(Vec3(0.3f, kBarrierHeight + 0.5f, block))
          .setCenter({0, (kBarrierHeight - 0.5f) / 2, 0});
    }
  }
  return root;
}

} // namespace scenes
