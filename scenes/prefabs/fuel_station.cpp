#include "scenes/prefabs/fuel_station.h"

#include "content/json_reader.h"
#include "driving/look_at_helpers.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// A roadside station's trigger covers the forecourt under the canopy: the whole bus fits in it.
const Vec3 kTriggerSize{7.0f, 4.0f, 14.0f};
// A lay-by pump's trigger sits at the far end of its canopy, so a bus driving along the lane
// stops with its length under the roof.
const Vec3 kLaneTriggerSize{4.0f, 4.0f, 4.0f};
constexpr float kLaneTriggerAhead = 6.0f;

// A lay-by pump stands on the lane: its canopy reaches over the lane from pillars on the
// kerb side (local +x, the driver's right), and its pumps stand on the kerb.
platform::MeshRef laneCanopyMesh() {
  auto m = std::make_shared<platform::Mesh>("FuelLaneCanopy");
  for (float z : {-6.0f, 6.0f}) m->add(PrimitiveShape::Box, {6.0f, 2.6f, z}, {0.35f, 5.2f, 0.35f}, 0);
  m->add(PrimitiveShape::Box, {2.0f, 5.45f, 0}, {9.0f, 0.5f, 15.0f}, 1);
  m->add(PrimitiveShape::Box, {2.0f, 5.1f, 0}, {9.2f, 0.2f, 15.2f}, 2);
  m->add(PrimitiveShape::Box, {0, 0.02f, 0}, {4.6f, 0.02f, 16.0f}, 3);
  return m;
}

platform::MeshRef canopyMesh() {
  auto m = std::make_shared<platform::Mesh>("FuelCanopy");
  for (float x : {-5.5f, 5.5f})
    for (float z : {-6.0f, 6.0f}) m->add(PrimitiveShape::Box, {x, 2.6f, z}, {0.35f, 5.2f, 0.35f}, 0);
  m->add(PrimitiveShape::Box, {0, 5.45f, 0}, {13.0f, 0.5f, 15.0f}, 1);
  m->add(PrimitiveShape::Box, {0, 5.1f, 0}, {13.2f, 0.2f, 15.2f}, 2);
  // The forecourt slab, just above the ground.
  m->add(PrimitiveShape::Box, {0, 0.04f, 0}, {14.0f, 0.06f, 18.0f}, 3);
  return m;
}

platform::MeshRef pumpMesh() {
  auto m = std::make_shared<platform::Mesh>("FuelPump");
  m->add(PrimitiveShape::Box, {0, 0.12f, 0}, {1.6f, 0.24f, 3.0f}, 0); // island
  for (float z : {-0.8f, 0.8f}) {
    m->add(PrimitiveShape::Box, {0, 1.05f, z}, {0.7f, 1.6f, 0.9f}, 1);
    m->add(PrimitiveShape::Box, {0.36f, 1.4f, z}, {0.04f, 0.45f, 0.6f}, 2);             // display
    m->add(PrimitiveShape::Cylinder, {0.42f, 0.9f, z + 0.3f}, {0.06f, 0.7f, 0.06f}, 0); // hose
  }
  return m;
}

platform::MeshRef signMesh() {
  auto m = std::make_shared<platform::Mesh>("FuelSign");
  m->add(PrimitiveShape::Cylinder, {0, 3.0f, 0}, {0.2f, 6.0f, 0.2f}, 0);
  m->add(PrimitiveShape::Box, {0, 6.4f, 0}, {3.2f, 1.8f, 0.3f}, 1);
  return m;
}

platform::MaterialRef mat(const char* name, platform::Color c, float glow = 0.0f) {
  if (auto existing = platform::Materials::find(name)) return existing;
  auto m = platform::Materials::create(name, c);
  m->emission = glow;
  return m;
}

void draw(GameObject& g, platform::MeshRef mesh, std::vector<platform::MaterialRef> materials) {
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(materials));
}

// A glowing arrow over the forecourt while the pump is free.
GameObject& marker(engine::Transform& parent) {
  GameObject& arrow = GameObject::create("Marker", &parent);
  auto mesh = std::make_shared<platform::Mesh>("FuelMarker");
  mesh->add(PrimitiveShape::Arrow, {0, 3.6f, 0}, {1.4f, 0.3f, 1.8f}, 0, engine::quatFromEuler({90, 0, 0}));
  mesh->add(PrimitiveShape::Box, {0, 0.09f, 0}, {3.2f, 0.03f, 12.0f}, 1);
  draw(arrow, mesh, {mat("FuelMarker", {0.2f, 0.9f, 0.4f, 1}, 0.6f), mat("FuelBay", {0.2f, 0.9f, 0.4f, 1}, 0.3f)});
  return arrow;
}

} // namespace

FuelRefiller& buildFuelStation(engine::Transform* parent, const content::FuelStationRecord& record) {
  GameObject& root = GameObject::create("FuelStation_" + record.id, parent);
  root.transform().setPosition({record.position[0], record.position[1], record.position[2]});
  root.transform().setEulerAngles({0, record.yaw, 0});

  const bool onLane = record.level >= 0;
  GameObject& canopy = GameObject::create("Canopy", &root.transform());
  draw(canopy, onLane ? laneCanopyMesh() : canopyMesh(),
       {mat("FuelCanopyPillar", {0.9f, 0.9f, 0.92f, 1}), mat("FuelCanopyRoof", {0.85f, 0.15f, 0.12f, 1}),
        mat("FuelCanopyLight", {1.0f, 0.97f, 0.85f, 1}, 0.8f), mat("FuelForecourt", {0.42f, 0.43f, 0.45f, 1})});
  const std::vector<float> islands = onLane ? std::vector<float>{4.2f} : std::vector<float>{-3.4f, 3.4f};
  for (float x : islands) {
    GameObject& pump = GameObject::create("PumpIsland", &root.transform());
    pump.transform().setLocalPosition({x, 0, 0});
    draw(pump, pumpMesh(),
         {mat("FuelIsland", {0.7f, 0.7f, 0.72f, 1}), mat("FuelPumpBody", {0.95f, 0.78f, 0.12f, 1}),
          mat("FuelPumpDisplay", {0.2f, 0.3f, 0.35f, 1}, 0.5f)});
    pump.addComponent<engine::BoxCollider>(Vec3(1.6f, 2.0f, 3.0f)).setCenter({0, 1.0f, 0});
  }
  GameObject& sign = GameObject::create("Sign", &root.transform());
  sign.transform().setLocalPosition({9.0f, 0, -9.0f});
  draw(sign, signMesh(),
       {mat("FuelSignPole", {0.5f, 0.52f, 0.55f, 1}), mat("FuelSignBoard", {0.85f, 0.15f, 0.12f, 1})});
  // The board turns on its pole to face the driver's camera, so it reads from every road in.
  if (engine::Camera* cam = engine::Camera::main())
    sign.addComponent<LookAtCameraBehaviour>().cameraLookAt = &cam->gameObject();
  GameObject& label = GameObject::create("Label", &sign.transform());
  // On the board's face the turn points at the camera (+Z): the text reads from that side.
  label.transform().setLocalPosition({0, 6.4f, 0.2f});
  label.transform().setLocalEulerAngles({0, 180, 0});
  auto& text = label.addComponent<platform::WorldText>();
  text.text = "FUEL";
  text.characterSize = 1.1f;

  // The bus drives in beside the pumps, between the two islands.
  GameObject& trigger = GameObject::create("Pump", &root.transform());
  marker(trigger.transform()); // the first child
  const Vec3 size = onLane ? kLaneTriggerSize : kTriggerSize;
  auto& box = trigger.addComponent<engine::BoxCollider>(size);
  box.setCenter({0, size.y / 2, onLane ? kLaneTriggerAhead : 0.0f});
  box.setTrigger(true);
  return trigger.addComponent<FuelRefiller>();
}

std::vector<engine::Ref<FuelRefiller>> placeFuelStations(const std::vector<content::FuelStationRecord>& stations,
                                                         const std::vector<engine::Ref<Level>>& levels,
                                                         const std::string& file) {
  std::vector<engine::Ref<FuelRefiller>> out;
  engine::Transform* holder = nullptr;
  for (const auto& s : stations) {
    engine::Transform* parent = nullptr;
    if (s.level >= 0) {
      // A level's own pump opens and closes with the level's elements.
      if (s.level >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(s.level)] ||
          !levels[static_cast<size_t>(s.level)]->levelElements)
        throw content::ContentError(file + ": station \"" + s.id + "\": level " + std::to_string(s.level) +
                                    " is not a level of the list");
      parent = &levels[static_cast<size_t>(s.level)]->levelElements->transform();
    } else {
      if (!holder) holder = &GameObject::create("FuelStations").transform();
      parent = holder;
    }
    out.emplace_back(buildFuelStation(parent, s));
  }
  return out;
}

} // namespace scenes
