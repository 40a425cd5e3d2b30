#include "scenes/gameplay_levels.h"

#include "platform/physics.h"
#include "platform/rendering.h"
#include "route/checkpoint.h"
#include "scenes/gameplay_stops.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

Vec3 vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

engine::Transform& pose(const char* name, engine::Transform& parent, const content::Pose& p) {
  GameObject& g = GameObject::create(name, &parent);
  g.transform().setPosition(vec(p.position));
  g.transform().setEulerAngles({0, p.yaw, 0});
  return g.transform();
}

// A gate over the lane: two posts and a banner, with the trigger volume the bus drives through.
platform::MeshRef gateMesh() {
  static platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("CheckpointGate");
    for (float x : {-3.6f, 3.6f}) m->add(PrimitiveShape::Box, {x, 2.5f, 0}, {0.3f, 5.0f, 0.3f}, 0);
    m->add(PrimitiveShape::Box, {0, 5.0f, 0}, {7.5f, 0.7f, 0.25f}, 1);
    m->add(PrimitiveShape::Arrow, {0, 6.2f, 0}, {0.9f, 0.2f, 1.2f}, 1, engine::quatFromEuler({90, 0, 0}));
    return m;
  }();
  return mesh;
}

std::vector<platform::MaterialRef> gateMaterials() {
  static std::vector<platform::MaterialRef> mats = [] {
    auto post = platform::Materials::create("GatePost", {0.92f, 0.93f, 0.95f, 1});
    auto banner = platform::Materials::create("GateBanner", {0.15f, 0.8f, 0.35f, 0.85f}, true);
    banner->emission = 0.4f;
    return std::vector<platform::MaterialRef>{post, banner};
  }();
  return mats;
}

// The record's settings land on the component as they are (it inherits them); the mode is
// the game's enum.
void fillLevel(Level& l, const content::LevelRecord& r) {
  static_cast<content::LevelSettings&>(l) = r;
  l.currentModeType = static_cast<ModeType>(r.mode);
}

engine::Ref<Level> buildLevel(engine::Transform& parent, const content::LevelRecord& r, const std::string& name) {
  // The level object stays active (its responses listen); its elements wait inactive until
  // the level setup opens it.
  GameObject& root = GameObject::create(name, &parent);
  auto& level = root.addComponent<Level>();
  fillLevel(level, r);
  level.instantiationPoint = &pose("SpawnPoint", root.transform(), r.instantiationPoint);
  level.destinationPoint = &pose("DestinationPoint", root.transform(), r.destinationPoint);
  if (r.startingCamera)
    level.startingCameraPosition = &pose("StartingCamera", root.transform(), r.startingCameraPosition);

  GameObject& elements = GameObject::create("Elements", &root.transform());
  elements.setActive(false);
  level.levelElements = elements;
  GameObject& chain = GameObject::create("Checkpoints", &elements.transform());
  chain.setActive(false);
  auto& checkpoint = chain.addComponent<Checkpoint>();
  for (size_t i = 0; i < r.checkpoints.size(); ++i) {
    const auto& c = r.checkpoints[i];
    engine::Transform& cp = pose("Checkpoint", chain.transform(), c.pose);
    cp.gameObject().setName("Checkpoint_" + std::to_string(i + 1));
    auto& trigger = cp.gameObject().addComponent<engine::BoxCollider>(Vec3(8, 6, 3));
    trigger.setCenter({0, 3, 0});
    trigger.setTrigger(true);
    auto& r2 = cp.gameObject().addComponent<platform::MeshRenderer>();
    r2.setMesh(gateMesh());
    r2.setMaterials(gateMaterials());
    auto& gate = cp.gameObject().addComponent<CheckpointObject>();
    gate.speedLimit = c.speedLimit;
    gate.PlayMMFeedBackEffect = true;
    checkpoint.CPArray.emplace_back(&cp);
  }
  level.checkpointManager = checkpoint;
  buildBusStops(elements.transform(), r.busStops);
  return level;
}

GameObject& destination(const char* name, platform::Color color, Vec3 size) {
  GameObject& g = GameObject::create(name);
  g.setActive(false);
  auto& trigger = g.addComponent<engine::BoxCollider>(size);
  trigger.setCenter({0, size.y / 2, 0});
  trigger.setTrigger(true);
  auto mesh = std::make_shared<platform::Mesh>(std::string(name) + "Marker");
  mesh->add(PrimitiveShape::Box, {0, 0.08f, 0}, {size.x, 0.05f, size.z}, 0);
  mesh->add(PrimitiveShape::Box, {0, 0.09f, 0}, {size.x - 0.6f, 0.05f, size.z - 0.6f}, 1);
  mesh->add(PrimitiveShape::Arrow, {0, 5.0f, 0}, {1.4f, 0.3f, 1.8f}, 0, engine::quatFromEuler({90, 0, 0}));
  auto edge = platform::Materials::create(std::string(name) + "Edge", color);
  edge->emission = 0.5f;
  auto inner = platform::Materials::create(std::string(name) + "Inner", {color.x, color.y, color.z, 0.35f}, true);
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({edge, inner});
  return g;
}

} // namespace

GameplayLevels buildLevels(const content::LevelList& list) {
  GameplayLevels out;
  definePassengerLayer();
  GameObject& root = GameObject::create("Levels");
  for (size_t i = 0; i < list.levels.size(); ++i)
    out.levels.push_back(buildLevel(root.transform(), list.levels[i], "Level " + std::to_string(i + 1)));
  out.freeRoam = buildLevel(root.transform(), list.freeRoam, "FreeRoam");
  return out;
}

Destinations buildDestinations() {
  Destinations d;
  d.finalDestination = destination("LevelCompleteObject", {0.2f, 0.6f, 1.0f, 1}, {5, 4, 14});
  d.newCareerDestination = destination("NewLevelCompleteObject", {0.2f, 0.9f, 0.4f, 1}, {5, 4, 14});
  d.parking = destination("LevelCompleteParking", {1.0f, 0.8f, 0.2f, 1}, {4, 4, 12});
  d.parkingPrecision = destination("LevelCompleteParkingPrecision", {1.0f, 0.5f, 0.1f, 1}, {3.6f, 4, 11.5f});
  return d;
}

} // namespace scenes
