#include "scenes/prefabs/ship_crossing.h"

#include <cmath>

#include "driving/crossings/crossing_rig.h"
#include "platform/physics.h"
#include "scenes/prefabs/crossing_parts.h"
#include "traffic/red_light_status.h"

namespace scenes {

using crossing_parts::draw;
using crossing_parts::mat;
using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// The canal runs along local x; its water is this wide along the road (local z).
constexpr float kWaterHalf = 2.6f;
constexpr float kWallThickness = 0.35f;
constexpr float kWaterY = 0.03f; // level with the ground, under the road's surface
constexpr float kPavement = 3.0f;
constexpr float kLiftShare = 0.22f; // of the passage, to lift the deck and again to lower it

platform::MaterialRef canalWater() {
  if (auto existing = platform::Materials::find("CanalWater")) return existing;
  auto m = platform::Materials::create("CanalWater", {0.14f, 0.38f, 0.52f, 0.9f}, true);
  m->smoothness = 0.9f;
  m->depthOffset = 1;
  return m;
}

// The water and the quay walls each side of the road, from the road's edge out to `reach`.
platform::MeshRef canalMesh(float reach, float roadEdge) {
  auto m = std::make_shared<platform::Mesh>("Canal");
  for (float sign : {-1.0f, 1.0f}) {
    const float mid = sign * (roadEdge + reach) / 2, len = reach - roadEdge;
    m->add(PrimitiveShape::Box, {mid, kWaterY, 0}, {len, 0.02f, 2 * kWaterHalf}, 0);
    for (float z : {-1.0f, 1.0f})
      m->add(PrimitiveShape::Box, {mid, 0.2f, z * (kWaterHalf + kWallThickness / 2)}, {len, 0.4f, kWallThickness}, 1);
    // The canal's end wall.
    m->add(PrimitiveShape::Box, {sign * reach, 0.2f, 0}, {kWallThickness, 0.4f, 2 * kWaterHalf + 2 * kWallThickness},
           1);
  }
  return m;
}

// One leaf, hinged on its pivot and reaching along +x to the middle of the gap, as wide as the
// road and its pavements (along the pivot's z).
platform::MeshRef leafMesh(float length, float width) {
  auto m = std::make_shared<platform::Mesh>("BridgeLeaf");
  m->add(PrimitiveShape::Box, {length / 2, 0, 0}, {length, 0.12f, width}, 0);
  m->add(PrimitiveShape::Box, {length / 2, 0.065f, 0}, {length, 0.01f, 0.15f}, 1); // centre line
  // Red and white bands across the tip, and the underside's steel girders, seen when lifted.
  const int bands = 10;
  for (int i = 0; i < bands; ++i) {
    const float z = -width / 2 + width * (static_cast<float>(i) + 0.5f) / bands;
    m->add(PrimitiveShape::Box, {length - 0.35f, 0.066f, z}, {0.6f, 0.012f, width / bands}, i % 2 == 0 ? 3 : 1);
  }
  for (float z = -width / 2 + 1.0f; z < width / 2; z += 2.5f)
    m->add(PrimitiveShape::Box, {length / 2, -0.2f, z}, {length, 0.3f, 0.25f}, 2);
  for (float z : {-width / 2, width / 2}) {
    m->add(PrimitiveShape::Box, {length / 2, 0.6f, z}, {length, 0.08f, 0.08f}, 2);
    for (float x = 0.2f; x < length; x += 0.7f) m->add(PrimitiveShape::Box, {x, 0.3f, z}, {0.06f, 0.6f, 0.06f}, 2);
  }
  return m;
}

// The bridge's frame: a white steel portal over each bank with the lifting gear.
platform::MeshRef portalMesh(float width) {
  auto m = std::make_shared<platform::Mesh>("BridgePortal");
  for (float x : {-width / 2 - 0.3f, width / 2 + 0.3f}) {
    m->add(PrimitiveShape::Box, {x, 2.6f, 0}, {0.35f, 5.2f, 0.35f}, 0);
    m->add(PrimitiveShape::Box, {x, 0.5f, 0}, {0.8f, 1.0f, 0.8f}, 1);
  }
  m->add(PrimitiveShape::Box, {0, 5.3f, 0}, {width + 1.3f, 0.4f, 0.4f}, 0);
  return m;
}

} // namespace

namespace ship_models {

platform::MeshRef narrowboatMesh() {
  auto m = std::make_shared<platform::Mesh>("Narrowboat");
  const float L = kBoatLength;
  m->add(PrimitiveShape::Box, {0, 0.05f, -0.6f}, {2.0f, 1.1f, L - 2.6f}, 0); // hull
  m->add(PrimitiveShape::Wedge, {0, 0.05f, L / 2 - 1.3f}, {2.0f, 1.1f, 2.6f}, 0);
  m->add(PrimitiveShape::Box, {0, 0.56f, -0.6f}, {2.04f, 0.1f, L - 2.6f}, 1);  // gunwale
  m->add(PrimitiveShape::Box, {0, 1.15f, -1.2f}, {1.7f, 1.1f, L - 5.5f}, 2);   // cabin
  m->add(PrimitiveShape::Box, {0, 1.75f, -1.2f}, {1.85f, 0.12f, L - 5.3f}, 3); // cabin roof
  for (float x : {-0.86f, 0.86f})
    for (int w = 0; w < 5; ++w)
      m->add(PrimitiveShape::Box, {x, 1.25f, -L / 2 + 3.2f + 1.9f * static_cast<float>(w)}, {0.04f, 0.45f, 0.8f}, 4);
  m->add(PrimitiveShape::Cylinder, {0, 2.2f, L / 2 - 4.5f}, {0.22f, 0.9f, 0.22f}, 5);                // chimney
  m->add(PrimitiveShape::Box, {0, 0.9f, -L / 2 + 0.6f}, {0.1f, 0.9f, 0.6f}, 5);                      // tiller
  for (float z : {-2.0f, 2.0f}) m->add(PrimitiveShape::Sphere, {0, 2.0f, z}, {0.4f, 0.4f, 0.4f}, 6); // roof planters
  return m;
}

} // namespace ship_models

CrossingZone& buildShipCrossing(engine::Transform* parent, const content::CrossingRecord& record) {
  GameObject& root = GameObject::create("Drawbridge_" + record.id, parent);
  root.transform().setPosition({record.position[0], record.position[1], record.position[2]});
  root.transform().setEulerAngles({0, record.roadYaw, 0});
  auto& zone = root.addComponent<CrossingZone>();
  zone.record = record;
  zone.cycle = CrossingCycle(record.timings, CrossingZone::kBridgeHoldAt);
  zone.gapHalfLength = kWaterHalf + kWallThickness;
  const float roadEdge = record.roadHalfWidth + kPavement;

  draw(root.transform(), "Canal", canalMesh(record.reach, roadEdge),
       {canalWater(), mat("QuayStone", {0.6f, 0.58f, 0.54f, 1})});
  // The open water under the lifted deck, drawn over the road while the leaves are up.
  auto gapMesh = std::make_shared<platform::Mesh>("BridgeGap");
  gapMesh->add(PrimitiveShape::Box, {0, 0.12f, 0}, {2 * roadEdge, 0.02f, 2 * kWaterHalf}, 0);
  gapMesh->add(PrimitiveShape::Box, {0, -0.3f, 0}, {2 * roadEdge, 0.8f, 2 * kWaterHalf + 0.1f}, 1);
  GameObject& gap =
      draw(root.transform(), "OpenWater", gapMesh, {canalWater(), mat("CanalDepth", {0.05f, 0.12f, 0.16f, 1})});
  gap.setActive(false);

  auto& rig = root.addComponent<CrossingRig>();
  rig.zone = zone;
  rig.liftShare = kLiftShare;
  rig.showWhileLifted.push_back(gap);
  const std::vector<platform::MaterialRef> leafMats{
      mat("BridgeDeck", {0.46f, 0.45f, 0.43f, 1}), mat("CrossingLineWhite", {0.95f, 0.95f, 0.92f, 1}, 0.1f),
      mat("BridgeRail", {0.93f, 0.93f, 0.9f, 1}), mat("CrossingRed", {0.8f, 0.08f, 0.07f, 1})};
  const float leafLength = kWaterHalf + kWallThickness + 0.4f;
  for (float side : {-1.0f, 1.0f}) {
    // Hinged on the bank at z = side * leafLength, reaching to the middle of the gap.
    GameObject& pivot = GameObject::create("LeafPivot", &root.transform());
    pivot.transform().setLocalPosition({0, 0.12f, side * leafLength});
    const float yaw = side < 0 ? -90.0f : 90.0f;
    pivot.transform().setLocalEulerAngles({0, yaw, 0});
    draw(pivot.transform(), "Leaf", leafMesh(leafLength, 2 * roadEdge), leafMats);
    rig.leaves.push_back({pivot.transform(), yaw});
    draw(root.transform(), "Portal", portalMesh(2 * roadEdge),
         {mat("BridgeRail", {0.93f, 0.93f, 0.9f, 1}), mat("QuayStone", {0.6f, 0.58f, 0.54f, 1})},
         {0, 0, side * (leafLength + 0.3f)});
  }
  for (float side : {-1.0f, 1.0f}) {
    crossing_parts::Approach a = crossing_parts::buildApproach(root.transform(), zone, side, "LIFTING BRIDGE");
    rig.booms.push_back(a.boom);
    rig.lamps.push_back(a.lamps);
    zone.trafficHolds.push_back(a.hold);
    zone.barrierWalls.push_back(a.wall);
  }

  const float yaw = record.roadYaw * engine::kDeg2Rad;
  const Vec3 across{std::cos(yaw), 0, -std::sin(yaw)};
  rig.ship = true;
  rig.lineStart = Vec3(record.position[0], record.position[1] + kWaterY, record.position[2]) - across * record.reach;
  rig.lineDirection = across;
  rig.lineLength = 2 * record.reach;
  // The boat lies moored a little way from the bridge on either side.
  rig.shipMargin = record.reach - (roadEdge + ship_models::kBoatLength / 2 + 4.0f);
  GameObject& boat = draw(root.transform(), "Narrowboat", ship_models::narrowboatMesh(),
                          {mat("BoatHull", {0.12f, 0.2f, 0.14f, 1}), mat("BoatGunwale", {0.85f, 0.7f, 0.2f, 1}),
                           mat("BoatCabin", {0.55f, 0.1f, 0.1f, 1}), mat("BoatRoof", {0.2f, 0.25f, 0.2f, 1}),
                           mat("TrainGlass", {0.18f, 0.26f, 0.32f, 1}, 0.15f),
                           mat("TrainFrame", {0.12f, 0.12f, 0.13f, 1}), mat("BoatPlants", {0.25f, 0.55f, 0.22f, 1})});
  rig.cars.push_back({boat, 0, ship_models::kBoatLength / 2});
  return zone;
}

} // namespace scenes
