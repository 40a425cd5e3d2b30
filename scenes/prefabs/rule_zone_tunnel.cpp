/*
 * Assembles a road tube from boxes and wedges in the frame of one root object: x across the road,
 * y up, z from 0 at the entry to length at the second portal. One mesh holds the walls, roof,
 * portals and earth banks, each shape tagged with a slot number that picks its material. Separate
 * children carry the wall colliders, the shade over the road and the lamps. The drawn walls and
 * their colliders use the same derived width and height, so the two must be changed together.
 */
#include "scenes/prefabs/rule_zone_tunnel.h"

#include <cmath>

#include "platform/physics.h"
#include "platform/rendering.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// Room for the pavements beside the road and a checkpoint gate's banner under the roof.
constexpr float kSideRoom = 3.5f;
constexpr float kClearHeight = 8.0f;
constexpr float kWall = 0.8f;
constexpr float kRoof = 1.2f;
constexpr float kPortalDepth = 2.0f;
constexpr float kLampSpacing = 8.0f;
constexpr int kLitLamps = 4; // lamps that also light the road (the renderer draws eight at most)

// The lookup by name comes first, so colour, glow and transparency count just for the call that
// creates the material. A later call with the same name and another colour gets the existing one
// unchanged.
platform::MaterialRef material(const char* name, platform::Color c, float glow = 0, bool transparent = false) {
  if (auto m = platform::Materials::find(name)) return m;
  auto m = platform::Materials::create(name, c, transparent);
  m->emission = glow;
  return m;
}

} // namespace

GameObject& buildTunnel(engine::Transform& parent, Vec3 entry, float yaw, float length, float halfWidth) {
  GameObject& root = GameObject::create("Tunnel", &parent);
  root.transform().setPosition(entry);
  root.transform().setEulerAngles({0, yaw, 0});
  const float inner = halfWidth + kSideRoom;
  // The middle of a wall's thickness, which puts its inner face at inner. A halfWidth of 4 gives
  // inner 7.5, wallX 7.9 and top 9.2.
  const float wallX = inner + kWall * 0.5f;
  const float top = kClearHeight + kRoof;

  auto shell = std::make_shared<platform::Mesh>("TunnelShell");
  for (float side : {-1.0f, 1.0f})
    shell->add(PrimitiveShape::Box, {side * wallX, top * 0.5f, length * 0.5f}, {kWall, top, length}, 0);
  shell->add(PrimitiveShape::Box, {0, kClearHeight + kRoof * 0.5f, length * 0.5f}, {2 * (inner + kWall), kRoof, length},
             0);
  // The portals: a heavier frame with a lintel, standing out of the hillside at both ends.
  const float portalWidth = 2 * (inner + kWall) + 3.0f;
  for (float z : {0.0f, length}) {
    // Pushes the two-metre frames outwards, centred at -1 and at length + 1, so they begin where
    // the tube ends. The exact comparison with 0 works because z comes straight from the list.
    const float out = z == 0.0f ? -kPortalDepth * 0.5f : kPortalDepth * 0.5f;
    for (float side : {-1.0f, 1.0f})
      shell->add(PrimitiveShape::Box, {side * (inner + kWall + 0.75f), (top + 1.5f) * 0.5f, z + out},
                 {kWall + 1.5f, top + 1.5f, kPortalDepth}, 1);
    shell->add(PrimitiveShape::Box, {0, top + 0.75f, z + out}, {portalWidth, 1.5f, kPortalDepth}, 1);
    // The earth bank over the portal.
    shell->add(PrimitiveShape::Wedge, {0, top + 2.5f, z + out * 3.0f}, {portalWidth + 6.0f, 2.0f, kPortalDepth * 2}, 2,
               engine::quatFromEuler({0, z == 0.0f ? 0.0f : 180.0f, 0}));
  }
  // The bank over the whole tube.
  shell->add(PrimitiveShape::Box, {0, top + 1.0f, length * 0.5f}, {portalWidth + 6.0f, 2.0f, length}, 2);
  auto& draw = root.addComponent<platform::MeshRenderer>();
  draw.setMesh(shell);
  // The order must follow the slot numbers passed to add: 0 walls and roof, 1 portals, 2 banks.
  draw.setMaterials({material("TunnelWall", {0.22f, 0.22f, 0.24f, 1}), material("TunnelPortal", {0.6f, 0.6f, 0.58f, 1}),
                     material("TunnelBank", {0.3f, 0.45f, 0.25f, 1})});
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wall = GameObject::create(side < 0 ? "LeftWall" : "RightWall", &root.transform());
    wall.transform().setLocalPosition({side * wallX, top * 0.5f, length * 0.5f});
    wall.addComponent<engine::BoxCollider>(Vec3(kWall, top, length));
  }

  // The road inside lies in the tube's shadow.
  GameObject& shade = GameObject::create("Shade", &root.transform());
  auto shadeMesh = std::make_shared<platform::Mesh>("TunnelShade");
  // Spans heights 0.04 to 0.06, just above the painted zone markings, whose tops are at 0.04.
  shadeMesh->add(PrimitiveShape::Box, {0, 0.05f, length * 0.5f}, {2 * inner, 0.02f, length}, 0);
  auto shadeMat = material("TunnelShade", {0.0f, 0.0f, 0.02f, 0.6f}, 0, true);
  shadeMat->depthOffset = 4;
  auto& shadeDraw = shade.addComponent<platform::MeshRenderer>();
  shadeDraw.setMesh(shadeMesh);
  shadeDraw.setMaterials({shadeMat});

  // Lamps in two rows along the ceiling; a few of them light the road.
  GameObject& lamps = GameObject::create("Lamps", &root.transform());
  auto lampMesh = std::make_shared<platform::Mesh>("TunnelLamps");
  // Rounds down but keeps at least one pair: a length of 50 gives 6 pairs, a length of 5 gives 1.
  const int count = std::max(1, static_cast<int>(length / kLampSpacing));
  for (int i = 0; i < count; ++i) {
    // Centres each pair in an equal share of the length, so 6 pairs over 50 metres stand 8.33
    // apart, the first at 4.17.
    const float z = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count);
    for (float side : {-1.0f, 1.0f})
      lampMesh->add(PrimitiveShape::Box, {side * (inner - 0.6f), kClearHeight - 0.15f, z}, {0.3f, 0.12f, 1.6f}, 0);
  }
  auto& lampDraw = lamps.addComponent<platform::MeshRenderer>();
  lampDraw.setMesh(lampMesh);
  lampDraw.setMaterials({material("TunnelLamp", {1.0f, 0.82f, 0.45f, 1}, 1.0f)});
  for (int i = 0; i < kLitLamps; ++i) {
    GameObject& lamp = GameObject::create("LampLight", &lamps.transform());
    // The lights are spread over the length independently of the lamp boxes: for 80 metres they
    // hang at 10, 30, 50 and 70, on the centre line.
    lamp.transform().setLocalPosition({0, kClearHeight - 1.0f, (static_cast<float>(i) + 0.5f) * length / kLitLamps});
    auto& l = lamp.addComponent<platform::Light>();
    l.type = platform::LightType::Point;
    l.color = {1.0f, 0.8f, 0.5f, 1};
    l.intensity = 0.8f;
    l.range = 14.0f;
    l.shadows = false;
  }
  return root;
}

} // namespace scenes
