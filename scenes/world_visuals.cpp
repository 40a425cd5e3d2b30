#include "scenes/world_visuals.h"

#include <algorithm>
#include <cmath>

#include "platform/rendering.h"

namespace scenes {

using engine::Quat;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

enum Slot { Asphalt, Marking, Pavement, Grass, Water, Embankment };

Vec3 v(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

// The rotation that lays a unit box along a segment (its Z along the segment, level sideways).
Quat along(const Vec3& a, const Vec3& b) {
  const Vec3 d = b - a;
  const float yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
  const float run = std::hypot(d.x, d.z);
  const float pitch = -std::atan2(d.y, std::max(run, 1e-4f)) * engine::kRad2Deg;
  return engine::quatFromEuler({pitch, yaw, 0});
}

bool inWater(const content::RoadNetwork& net, float x, float z) {
  for (const auto& a : net.areas)
    if (a.kind == "water" && std::abs(x - a.center[0]) <= a.size[0] / 2 && std::abs(z - a.center[2]) <= a.size[1] / 2)
      return true;
  return false;
}

void addRoad(platform::Mesh& m, const content::Road& r, bool markings) {
  const float half = r.width / 2;
  for (size_t i = 1; i < r.points.size(); ++i) {
    const Vec3 a = v(r.points[i - 1]), b = v(r.points[i]);
    const float len = engine::distance(a, b);
    if (len < 0.01f) continue;
    const Quat q = along(a, b);
    const Vec3 mid = (a + b) * 0.5f;
    const Vec3 up = q * engine::vec3::up, side = q * engine::vec3::right;
    m.add(PrimitiveShape::Box, mid + up * 0.02f, {r.width, 0.1f, len + 0.2f}, Asphalt, q);
    if (r.kind == content::RoadKind::City) {
      for (float s : {-1.0f, 1.0f})
        m.add(PrimitiveShape::Box, mid + side * (s * (half + 1.5f)) + up * 0.12f, {3.0f, 0.2f, len}, Pavement, q);
    } else if (r.kind == content::RoadKind::Hill || r.kind == content::RoadKind::Highway) {
      for (float s : {-1.0f, 1.0f})
        m.add(PrimitiveShape::Box, mid + side * (s * (half + 1.2f)) + up * 0.0f, {2.4f, 0.08f, len + 0.2f}, Grass, q);
    }
    if (markings) {
      // Edge lines and a dashed centre line.
      for (float s : {-1.0f, 1.0f})
        m.add(PrimitiveShape::Box, mid + side * (s * (half - 0.4f)) + up * 0.08f, {0.15f, 0.02f, len}, Marking, q);
      const Vec3 dir = (b - a) / len;
      for (float d = 2.0f; d + 3.0f < len; d += 7.0f)
        m.add(PrimitiveShape::Box, a + dir * (d + 1.5f) + up * 0.08f, {0.15f, 0.02f, 3.0f}, Marking, q);
    }
    // Rounded joints where the road bends.
    if (i + 1 < r.points.size())
      m.add(PrimitiveShape::Cylinder, b + Vec3(0, 0.02f, 0), {r.width, 0.1f, r.width}, Asphalt);
    // Raised stretches stand on an embankment.
    const float low = std::min(a.y, b.y);
    if (low > 0.3f)
      m.add(PrimitiveShape::Box, {mid.x, low / 2 - 0.05f, mid.z}, {r.width + 4.0f, low, len + 0.5f}, Embankment,
            engine::quatFromEuler({0, std::atan2(b.x - a.x, b.z - a.z) * engine::kRad2Deg, 0}));
  }
}

} // namespace

void addWorldVisuals(const content::RoadNetwork& net, engine::Transform& parent, bool light) {
  auto marking = platform::Materials::create("LaneMarking", {0.95f, 0.95f, 0.92f, 1});
  marking->emission = 0.1f;
  auto pavement = platform::Materials::create("PavementStone", {0.7f, 0.68f, 0.64f, 1});
  auto water = platform::Materials::create("HarbourWater", {0.16f, 0.42f, 0.62f, 0.82f}, true);
  water->smoothness = 0.9f;
  auto embankment = platform::Materials::create("Embankment", {0.42f, 0.5f, 0.3f, 1});
  const std::vector<platform::MaterialRef> mats = {platform::Materials::find("Asphalt"), marking, pavement,
                                                   platform::Materials::find("Grass"),   water,   embankment};

  // Roads: one mesh per road kind keeps the meshes small enough to cull.
  for (content::RoadKind kind :
       {content::RoadKind::City, content::RoadKind::Highway, content::RoadKind::Hill, content::RoadKind::Harbour}) {
    auto m = std::make_shared<platform::Mesh>(std::string("Roads-") + content::roadKindName(kind));
    for (const auto& r : net.roads)
      if (r.kind == kind) addRoad(*m, r, !light);
    if (kind == content::RoadKind::City) {
      // Junction squares where city roads meet.
      for (const auto& n : net.nodes) {
        int roads = 0;
        for (const auto& r : net.roads) roads += (r.from == n.id || r.to == n.id) && r.kind == kind ? 1 : 0;
        if (roads >= 2) m->add(PrimitiveShape::Box, v(n.position) + Vec3(0, 0.03f, 0), {10.2f, 0.1f, 10.2f}, Asphalt);
      }
    }
    if (m->parts.empty()) continue;
    engine::GameObject& g = engine::GameObject::create(m->name(), &parent);
    auto& r = g.addComponent<platform::MeshRenderer>();
    r.setMesh(m);
    r.setMaterials(mats);
  }

  // Ground tiles, leaving the harbour open, and the water surface.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const auto& n : net.nodes) {
    minX = std::min(minX, n.position[0]), maxX = std::max(maxX, n.position[0]);
    minZ = std::min(minZ, n.position[2]), maxZ = std::max(maxZ, n.position[2]);
  }
  const float tile = 100.0f, margin = 400.0f;
  auto ground = std::make_shared<platform::Mesh>("Ground");
  for (float x = minX - margin; x < maxX + margin; x += tile)
    for (float z = minZ - margin; z < maxZ + margin; z += tile)
      if (!inWater(net, x + tile / 2, z + tile / 2))
        ground->add(PrimitiveShape::Box, {x + tile / 2, -0.06f, z + tile / 2}, {tile, 0.1f, tile}, Grass);
  engine::GameObject& g = engine::GameObject::create("GroundVisual", &parent);
  auto& gr = g.addComponent<platform::MeshRenderer>();
  gr.setMesh(ground);
  gr.setMaterials(mats);
  gr.castShadows = false;
  for (const auto& a : net.areas) {
    if (a.kind != "water") continue;
    auto wm = std::make_shared<platform::Mesh>("Water");
    wm->add(PrimitiveShape::Box, {0, -0.05f, 0}, {a.size[0], 0.1f, a.size[1]}, Water);
    // The basin floor under it.
    wm->add(PrimitiveShape::Box, {0, -4.0f, 0}, {a.size[0], 0.1f, a.size[1]}, Embankment);
    engine::GameObject& w = engine::GameObject::create("WaterVisual", &parent);
    w.transform().setPosition(v(a.center) + Vec3(0, net.waterLevel - a.center[1] + 0.05f, 0));
    auto& wr = w.addComponent<platform::MeshRenderer>();
    wr.setMesh(wm);
    wr.setMaterials(mats);
    wr.castShadows = false;
  }
}

} // namespace scenes
