/*
 * Finds the gust road and the hill-top area by id and puts the push volumes on them, under one
 * root object. The gust is a single trigger box laid across the road's middle segment, with a
 * force along the box's right side. The bumpers are a row of solid blocks, each with its own
 * collider and ForcePushCar, sharing one mesh and one set of materials. The root is returned even
 * when neither id is found, and is then empty.
 */
#include "scenes/prefabs/hill_road_pushes.h"

#include <cmath>
#include <string>

#include "driving/push_volumes.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

constexpr Vec3 kBlockSize{0.9f, 1.0f, 0.9f};
constexpr float kGustLength = 8.0f; // metres of road the gust volume covers

Vec3 toVec(const std::array<float, 3>& p) { return {p[0], p[1], p[2]}; }

// A material already registered under this name is returned as it is; `c` counts only when it is
// first created.
platform::MaterialRef material(const char* name, platform::Color c) {
  if (auto existing = platform::Materials::find(name)) return existing;
  return platform::Materials::create(name, c);
}

void placeGust(const content::Road& road, engine::Transform& parent) {
  // A single point has no segment to span, and the unsigned size() - 1 below would wrap round for
  // an empty road.
  if (road.points.size() < 2) return;
  // Across the middle segment, at its middle.
  const size_t i = (road.points.size() - 1) / 2;
  // Four points give i = 1, the middle one of three segments; five points give i = 2, the third of
  // four.
  const Vec3 a = toVec(road.points[i]), b = toVec(road.points[i + 1]);
  const Vec3 along = b - a;
  // Heading measured from +Z, so a road along +X gives 90 degrees. It lines up the box's Z with
  // the road and its X with the road's width; the slope is left out, so the box stays level.
  const float yaw = std::atan2(along.x, along.z) * engine::kRad2Deg;
  GameObject& g = GameObject::create("CrosswindGust", &parent);
  g.transform().setPosition((a + b) * 0.5f);
  g.transform().setEulerAngles({0, yaw, 0});
  auto& box = g.addComponent<engine::BoxCollider>(Vec3(road.width, 6.0f, kGustLength));
  // Raises the 6 m high box so that it reaches from 1 m below the segment's midpoint to 5 m above
  // it.
  box.setCenter({0, 2.0f, 0});
  box.setTrigger(true);
  // From the left of the climb towards the right.
  g.addComponent<AddForceToCar>().forceApplied = g.transform().right() * kGustForce;
}

void placeBumpers(const content::Area& area, engine::Transform& parent) {
  // Built on the first call and shared by all blocks from then on. Its origin is at the base, so a
  // block stands on the plaza at local height 0.
  static const platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("BumperBlock");
    m->add(PrimitiveShape::Box, {0, kBlockSize.y / 2, 0}, kBlockSize, 0);
    m->add(PrimitiveShape::Box, {0, kBlockSize.y + 0.04f, 0}, {kBlockSize.x, 0.08f, kBlockSize.z}, 1);
    return m;
  }();
  const std::vector<platform::MaterialRef> mats = {material("BumperConcrete", {0.72f, 0.72f, 0.7f, 1}),
                                                   material("BumperStripe", {0.95f, 0.75f, 0.1f, 1})};
  GameObject& row = GameObject::create("BumperBlocks", &parent);
  row.transform().setPosition(toVec(area.center));
  row.transform().setEulerAngles({0, area.yaw, 0});
  // Along the plaza's far edge (+Z, away from the road that climbs in), just inside it.
  const float edge = area.size[1] / 2 - kBlockSize.z;
  for (int k = 0; k < kBumperBlocks; ++k) {
    // Centres each block in its own sixth of the width: on a 60 m plaza they stand at -25, -15,
    // -5, 5, 15 and 25.
    const float x = area.size[0] * ((static_cast<float>(k) + 0.5f) / kBumperBlocks - 0.5f);
    GameObject& block = GameObject::create("BumperBlock_" + std::to_string(k + 1), &row.transform());
    block.transform().setLocalPosition({x, 0, edge});
    // Covers the concrete body up to 1 m; the 8 cm stripe on top is just for show.
    block.addComponent<engine::BoxCollider>(kBlockSize).setCenter({0, kBlockSize.y / 2, 0});
    auto& r = block.addComponent<platform::MeshRenderer>();
    r.setMesh(mesh);
    r.setMaterials(mats);
    block.addComponent<ForcePushCar>();
  }
}

} // namespace

GameObject& buildHillRoadPushes(const content::RoadNetwork& net) {
  GameObject& root = GameObject::create("HillRoadPushes");
  for (const content::Road& r : net.roads)
    if (r.id == kGustRoad) placeGust(r, root.transform());
  for (const content::Area& a : net.areas)
    if (a.id == kHillTopArea) placeBumpers(a, root.transform());
  return root;
}

} // namespace scenes
