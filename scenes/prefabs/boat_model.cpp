#include "scenes/prefabs/boat_model.h"

#include <array>
#include <cmath>
#include <vector>

#include "driving/boat_wake.h"
#include "scenes/prefabs/presets.h"
#include "scenes/prefabs/vehicle_models.h"

namespace scenes::vehicle_models {

using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// A cross-section of the hull: half beam at the sheer, keel and sheer heights above the
// boat's floor (its ground clearance).
struct Station {
  float z, halfBeam, keel, sheer;
};

// Stern to bow over a hull `len` long and `beam` wide.
std::vector<Station> stations(float len, float beam) {
  const float L = len / 8.0f, B = beam / 2.8f; // shaped for 8 m by 2.8 m, scaled to fit
  return {{-4.0f * L, 1.34f * B, 0.05f, 0.95f}, {-2.0f * L, 1.4f * B, 0.0f, 0.95f},
          {0.5f * L, 1.4f * B, 0.0f, 0.98f},    {2.2f * L, 1.15f * B, 0.08f, 1.06f},
          {3.3f * L, 0.65f * B, 0.3f, 1.15f},   {4.0f * L, 0.04f * B, 0.65f, 1.22f}};
}

// Points down one side of a station: sheer, gunwale line, boot stripe top, chine, keel.
std::array<Vec3, 5> side(const Station& s, float sign, float base) {
  const float chineY = s.keel + 0.3f, chineX = s.halfBeam * 0.82f;
  auto topside = [&](float y) {
    const float t = (s.sheer - y) / (s.sheer - chineY);
    return Vec3(sign * (s.halfBeam + (chineX - s.halfBeam) * t), base + y, s.z);
  };
  return {topside(s.sheer), topside(s.sheer - 0.14f), topside(chineY + 0.16f), topside(chineY),
          Vec3(0, base + s.keel, s.z)};
}

// Adds the quad a-b-c-d facing away from `inside`.
void quad(platform::MeshSurface& s, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside) {
  const auto n = static_cast<std::uint32_t>(s.positions.size());
  const Vec3 centre = (a + b + c + d) * 0.25f;
  const bool flip = glm::dot(glm::cross(b - a, c - a), centre - inside) < 0;
  for (const Vec3& p : {a, b, c, d}) s.positions.push_back(p);
  const std::uint32_t i1 = flip ? 2 : 1, i2 = flip ? 1 : 2, i3 = flip ? 3 : 2, i4 = flip ? 2 : 3;
  s.indices.insert(s.indices.end(), {n, n + i1, n + i2, n, n + i3, n + i4});
}

// The hull in bands: white gunwale, painted topside, white boot stripe, dark bottom; the deck
// and the transom.
void hull(platform::Mesh& m, const engine::VehicleDefinition& d) {
  const std::vector<Station> st = stations(d.length, d.width);
  const float base = d.groundClearance;
  const int bandSlot[4] = {White, Paint, White, Hull};
  platform::MeshSurface bands[4], deck, transom;
  for (size_t i = 0; i + 1 < st.size(); ++i) {
    for (float sign : {-1.0f, 1.0f}) {
      const auto a = side(st[i], sign, base), b = side(st[i + 1], sign, base);
      for (int k = 0; k < 4; ++k) {
        const Vec3 inside{0, base + 0.6f, (a[0].z + b[0].z) / 2};
        quad(bands[k], a[static_cast<size_t>(k)], a[static_cast<size_t>(k) + 1], b[static_cast<size_t>(k) + 1],
             b[static_cast<size_t>(k)], inside);
      }
    }
    const auto pa = side(st[i], -1, base), pb = side(st[i + 1], -1, base);
    const auto sa = side(st[i], 1, base), sb = side(st[i + 1], 1, base);
    quad(deck, pa[0], sa[0], sb[0], pb[0], Vec3(0, base - 5.0f, (pa[0].z + pb[0].z) / 2));
  }
  const auto p = side(st.front(), -1, base), s = side(st.front(), 1, base);
  const Vec3 aft{0, 0, st.front().z + 5.0f};
  for (size_t k = 0; k < 4; ++k) quad(transom, p[k], p[k + 1], s[k + 1], s[k], aft);
  for (int k = 0; k < 4; ++k) {
    bands[k].materialIndex = bandSlot[k];
    m.addSurface(std::move(bands[k]));
  }
  deck.materialIndex = White;
  m.addSurface(std::move(deck));
  transom.materialIndex = Paint;
  m.addSurface(std::move(transom));
}

// Cabin, motor, rail and seats on the deck.
void topsides(platform::Mesh& m, const engine::VehicleDefinition& d) {
  const float deckY = d.groundClearance + 0.98f, L = d.length / 8.0f, B = d.width / 2.8f;
  auto box = [&m](Vec3 at, Vec3 size, int slot, Vec3 euler = {0, 0, 0}) {
    m.add(PrimitiveShape::Box, at, size, slot, engine::quatFromEuler(euler));
  };
  // The cabin: white walls, a window band all round, a raked windscreen and a painted roof.
  const float cabZ = -0.2f * L, cabLen = 2.4f * L, cabW = 1.9f * B, top = deckY + 1.05f;
  box({0, deckY + 0.5f, cabZ}, {cabW, 1.0f, cabLen}, White);
  box({0, deckY + 0.7f, cabZ - 0.1f}, {cabW + 0.02f, 0.32f, cabLen - 0.7f}, Glass);
  box({0, deckY + 0.7f, cabZ - cabLen / 2 - 0.01f}, {cabW - 0.5f, 0.32f, 0.03f}, Glass);
  m.add(PrimitiveShape::Wedge, {0, deckY + 0.55f, cabZ + cabLen / 2 + 0.35f}, {cabW - 0.1f, 0.7f, 0.7f}, Glass,
        engine::quatFromEuler({0, 180, 0}));
  box({0, top + 0.05f, cabZ - 0.1f}, {cabW + 0.2f, 0.1f, cabLen + 0.3f}, Paint);
  m.add(PrimitiveShape::Cylinder, {0, top + 0.45f, cabZ - 0.6f}, {0.06f, 0.8f, 0.06f}, Chrome);
  box({0, top + 0.86f, cabZ - 0.6f}, {0.12f, 0.08f, 0.12f}, Lens);
  // Stern seats and the outboard motor with its leg in the water.
  const float stern = -4.0f * L;
  box({0, deckY + 0.2f, stern + 0.6f}, {2.0f * B, 0.4f, 0.6f}, Paint);
  box({0, deckY + 0.35f, stern - 0.3f}, {0.45f, 0.6f, 0.5f}, Trim);
  box({0, deckY + 0.45f, stern - 0.3f}, {0.47f, 0.08f, 0.52f}, White);
  m.add(PrimitiveShape::Cylinder, {0, deckY - 0.45f, stern - 0.35f}, {0.2f, 1.1f, 0.2f}, Trim);
  // A rail round the foredeck.
  for (float sgn : {-1.0f, 1.0f}) {
    box({sgn * 0.8f * B, deckY + 0.45f, 2.55f * L}, {0.04f, 0.04f, 2.1f * L}, Chrome, {0, -sgn * 24.0f, 0});
    for (float z : {1.6f, 2.5f, 3.3f}) {
      const float x = z < 2.0f ? 1.25f : (z < 3.0f ? 0.85f : 0.45f);
      m.add(PrimitiveShape::Cylinder, {sgn * x * B, deckY + 0.22f, z * L}, {0.04f, 0.45f, 0.04f}, Chrome);
    }
  }
}

} // namespace

platform::MeshRef boatBodyMesh(const engine::VehicleDefinition& d) {
  auto mesh = std::make_shared<platform::Mesh>(d.name + "Body");
  hull(*mesh, d);
  topsides(*mesh, d);
  return mesh;
}

float boatWaterline(const engine::VehicleDefinition& d) { return d.groundClearance + 0.42f; }

engine::GameObject& addBoatWake(engine::GameObject& root, engine::Transform& parent,
                                const engine::VehicleDefinition& d) {
  engine::GameObject& wake = engine::GameObject::create("Wake", &parent);
  const float stern = -d.length / 2;
  wake.transform().setLocalPosition({0, boatWaterline(d) + 0.03f, stern - 0.2f});
  // The spray: foam thrown up and back at the stern.
  engine::GameObject& sprayAt = engine::GameObject::create("WakeSpray", &wake.transform());
  sprayAt.transform().setLocalEulerAngles({-60, 0, 0});
  auto& spray = prefabs::addParticles(sprayAt, "BoatWake");
  // The trail: two foam arms opening in a V behind the stern and the churned water between
  // them, one metre long before scaling (scaled alike in X and Z, so the V keeps its angle).
  engine::GameObject& trail = engine::GameObject::create("WakeTrail", &wake.transform());
  auto mesh = std::make_shared<platform::Mesh>("WakeTrail");
  const float arm = 14.0f, sn = std::sin(glm::radians(arm)), cs = std::cos(glm::radians(arm));
  for (float s : {-1.0f, 1.0f})
    mesh->add(PrimitiveShape::Box, {s * sn * 0.5f, 0, -cs * 0.5f}, {0.03f, 0.01f, 1.0f}, 0,
              engine::quatFromEuler({0, -s * arm, 0}));
  mesh->add(PrimitiveShape::Box, {0, 0, -0.3f}, {0.05f, 0.01f, 0.6f}, 0);
  auto& r = trail.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({prefabs::material("WakeFoam")});
  r.castShadows = false;
  trail.setActive(false);
  auto& w = wake.addComponent<BoatWake>();
  w.boat = engine::Ref<engine::VehiclePhysics>(root.getComponent<engine::VehiclePhysics>());
  w.spray = spray;
  w.trail = trail.transform();
  return wake;
}

} // namespace scenes::vehicle_models
