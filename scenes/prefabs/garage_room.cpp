/*
 * Models the workshop from boxes and cylinders gathered into five meshes: shell, roller door,
 * light panels, props and turntable. Shapes are added in world coordinates with a slot number, and
 * place() then wraps the finished mesh in an object at the origin whose material list is indexed
 * by those slots. Slot numbers and list order therefore have to change together. The scene's
 * render settings are reset first, and the lamps are separate light objects, since the glowing
 * panels are just emissive material. The depth of the room and the size of the turntable follow
 * the vehicle's length.
 */
#include "scenes/prefabs/garage_room.h"

#include <cmath>
#include <string>

#include "platform/rendering.h"

namespace scenes::garage_parts {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// The returned handle still allows changes to the material, which is how the floor and the door
// get their stripes after creation.
platform::MaterialRef material(const std::string& name, platform::Color c, float smooth = 0.3f, float glow = 0) {
  auto m = platform::Materials::create(name, c);
  m->smoothness = smooth;
  m->emission = glow;
  return m;
}

// The order of `mats` must match the slot numbers used when `mesh` was filled: slot 0 takes the
// first entry.
GameObject& place(const std::string& name, platform::MeshRef mesh, std::vector<platform::MaterialRef> mats,
                  Vec3 at = {0, 0, 0}) {
  GameObject& go = GameObject::create(name);
  go.transform().setPosition(at);
  auto& r = go.addComponent<platform::MeshRenderer>();
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(mats));
  return go;
}

void lamp(Vec3 at, float intensity, float range) {
  GameObject& go = GameObject::create("CeilingLamp");
  go.transform().setPosition(at);
  auto& l = go.addComponent<platform::Light>();
  l.type = platform::LightType::Point;
  l.intensity = intensity;
  l.range = range;
  l.color = {1.0f, 0.96f, 0.9f, 1};
  l.shadows = false;
}

} // namespace

GameObject& buildGarageRoom(float vehicleLength) {
  auto& rs = platform::RenderSettings::current();
  // Starts from default settings, so nothing set by an earlier scene survives in fields that are
  // not assigned below.
  rs = {};
  rs.fog = false;
  rs.ambientSky = {0.42f, 0.44f, 0.5f, 1};
  rs.ambientGround = {0.25f, 0.24f, 0.23f, 1};

  // Keeps 12 m free beyond each end of the vehicle, but never less than 19 m from centre to end
  // wall. A 12 m vehicle gives 18 and so gets 19; an 18 m one gives 9 + 12 = 21.
  const float halfX = 14.0f, halfZ = std::max(19.0f, vehicleLength * 0.5f + 12.0f), height = 7.5f;
  const auto floorTile = material("GarageFloor", {0.34f, 0.35f, 0.37f, 1}, 0.55f);
  floorTile->stripes = 0.5f;
  const auto wall = material("GarageWall", {0.72f, 0.73f, 0.7f, 1}, 0.1f);
  const auto band = material("GarageWallBand", {0.12f, 0.36f, 0.62f, 1}, 0.2f);
  const auto door = material("GarageDoor", {0.58f, 0.6f, 0.62f, 1}, 0.4f);
  door->stripes = 8;
  const auto ceiling = material("GarageCeiling", {0.3f, 0.31f, 0.33f, 1}, 0.1f);
  const auto panel = material("GarageLightPanel", {1, 0.98f, 0.92f, 1}, 0.2f, 1.0f);
  const auto steel = material("GarageSteel", {0.42f, 0.45f, 0.5f, 1}, 0.6f);
  const auto rubber = material("GarageTyre", {0.06f, 0.06f, 0.07f, 1}, 0.2f);
  const auto red = material("GarageRed", {0.78f, 0.12f, 0.1f, 1}, 0.5f);
  const auto wood = material("GarageBench", {0.55f, 0.38f, 0.2f, 1}, 0.2f);
  const auto stand = material("Turntable", {0.78f, 0.8f, 0.84f, 1}, 0.75f);
  const auto ring = material("TurntableRing", {0.35f, 0.75f, 1.0f, 1}, 0.4f, 0.8f);

  // Floor with lane paint around the turntable, the walls and the ceiling.
  auto room = std::make_shared<platform::Mesh>("GarageRoom");
  // Centred 0.05 below zero and 0.1 thick, so the floor's surface is exactly y = 0, the level from
  // which the props' heights are counted.
  room->add(PrimitiveShape::Box, {0, -0.05f, 0}, {2 * halfX, 0.1f, 2 * halfZ}, 0);
  room->add(PrimitiveShape::Box, {0, height / 2, -halfZ}, {2 * halfX, height, 0.3f}, 1);
  room->add(PrimitiveShape::Box, {0, height / 2, halfZ}, {2 * halfX, height, 0.3f}, 1);
  room->add(PrimitiveShape::Box, {-halfX, height / 2, 0}, {0.3f, height, 2 * halfZ}, 1);
  room->add(PrimitiveShape::Box, {halfX, height / 2, 0}, {0.3f, height, 2 * halfZ}, 1);
  room->add(PrimitiveShape::Box, {0, height, 0}, {2 * halfX, 0.2f, 2 * halfZ}, 2);
  // A painted band round the walls at waist height.
  for (float s : {-1.0f, 1.0f}) {
    // The wall's inner face is 0.15 inside halfX. The band reaches from 0.14 to 0.18 inside it, so
    // it stands 3 cm proud of the wall instead of sharing its surface.
    room->add(PrimitiveShape::Box, {s * (halfX - 0.16f), 1.2f, 0}, {0.04f, 0.5f, 2 * halfZ}, 3);
    room->add(PrimitiveShape::Box, {0, 1.2f, s * (halfZ - 0.16f)}, {2 * halfX, 0.5f, 0.04f}, 3);
  }
  place("GarageRoom", room, {floorTile, wall, ceiling, band});

  // The roller door in the front wall, the light panels under the ceiling.
  auto doorMesh = std::make_shared<platform::Mesh>("RollerDoor");
  // The door's back touches the wall's inner face and its front is 0.25 inside halfZ, further in
  // than the painted band, which therefore disappears behind it.
  doorMesh->add(PrimitiveShape::Box, {0, 2.6f, halfZ - 0.2f}, {7.0f, 5.2f, 0.1f}, 0);
  doorMesh->add(PrimitiveShape::Box, {0, 5.3f, halfZ - 0.25f}, {7.6f, 0.3f, 0.2f}, 1);
  for (float x : {-3.6f, 3.6f}) doorMesh->add(PrimitiveShape::Box, {x, 2.6f, halfZ - 0.25f}, {0.2f, 5.4f, 0.2f}, 1);
  place("RollerDoor", doorMesh, {door, red});
  auto panels = std::make_shared<platform::Mesh>("LightPanels");
  for (float x : {-5.0f, 0.0f, 5.0f})
    for (float z : {-halfZ * 0.55f, 0.0f, halfZ * 0.55f})
      panels->add(PrimitiveShape::Box, {x, height - 0.15f, z}, {2.6f, 0.08f, 0.7f}, 0);
  place("LightPanels", panels, {panel});
  // Four lamps hang below the corner panels and a stronger one below the middle; the other four
  // panels have no light of their own.
  for (float x : {-5.0f, 5.0f})
    for (float z : {-halfZ * 0.55f, halfZ * 0.55f}) lamp({x, height - 0.8f, z}, 1.1f, 16.0f);
  lamp({0, height - 0.8f, 0}, 1.4f, 14.0f);
  GameObject& sun = GameObject::create("GarageKeyLight");
  sun.transform().setEulerAngles({62, -35, 0});
  auto& key = sun.addComponent<platform::Light>();
  key.intensity = 0.55f;

  // Shelves with boxes, tyre stacks and a workbench along the back and side walls.
  auto props = std::make_shared<platform::Mesh>("GarageProps");
  for (float x : {-7.5f, -3.5f}) {
    for (float y : {0.5f, 1.5f, 2.5f}) props->add(PrimitiveShape::Box, {x, y, -halfZ + 0.6f}, {3.4f, 0.06f, 0.8f}, 0);
    for (float dx : {-1.65f, 1.65f})
      props->add(PrimitiveShape::Box, {x + dx, 1.5f, -halfZ + 0.6f}, {0.08f, 3.0f, 0.8f}, 0);
    // Boxes cycle through the three shelves: i = 0 to 4 gives centres at 0.78, 1.78, 2.78, 0.78
    // and 1.78. With half a box height of 0.25 the lowest starts at 0.53, just on top of its
    // shelf.
    for (int i = 0; i < 5; ++i)
      props->add(PrimitiveShape::Box, {x - 1.2f + 0.6f * static_cast<float>(i), 0.78f + (i % 3) * 1.0f, -halfZ + 0.6f},
                 {0.45f, 0.5f, 0.6f}, 2);
  }
  // Tyres are 0.28 high but stacked every 0.3, which leaves a 2 cm gap that shows them as separate
  // tyres.
  for (float z : {-4.0f, -2.6f, 3.0f})
    for (int level = 0; level < 4; ++level)
      props->add(PrimitiveShape::Cylinder, {halfX - 1.0f, 0.15f + 0.3f * static_cast<float>(level), z},
                 {1.2f, 0.28f, 1.2f}, 1);
  props->add(PrimitiveShape::Box, {-halfX + 0.8f, 0.95f, 2.0f}, {1.2f, 0.1f, 4.0f}, 3);
  for (float z : {0.2f, 3.8f}) props->add(PrimitiveShape::Box, {-halfX + 0.8f, 0.45f, z}, {1.0f, 0.9f, 0.1f}, 0);
  props->add(PrimitiveShape::Box, {-halfX + 0.5f, 2.2f, 2.0f}, {0.06f, 1.4f, 3.6f}, 0); // tool board
  props->add(PrimitiveShape::Box, {-halfX + 0.8f, 0.6f, -3.0f}, {0.9f, 1.2f, 0.6f}, 4); // tool cabinet
  // Red is listed twice so that the boxes (slot 2) and the tool cabinet (slot 4) can be given
  // different materials without touching the mesh.
  place("GarageProps", props, {steel, rubber, red, wood, red});

  // The turntable: a low disc with a glowing edge.
  auto table = std::make_shared<platform::Mesh>("Turntable");
  // Leaves 0.6 m of disc beyond each end of the vehicle: 12 m long gives a diameter of 13.2.
  const float d = vehicleLength + 1.2f;
  table->add(PrimitiveShape::Cylinder, {0, 0.06f, 0}, {d, 0.12f, d}, 0);
  table->add(PrimitiveShape::Cylinder, {0, 0.02f, 0}, {d + 0.3f, 0.04f, d + 0.3f}, 1);
  // The pivot is the disc's centre at the world origin, so turning the returned object about Y
  // spins it on the spot.
  return place("Turntable", table, {stand, ring});
}

} // namespace scenes::garage_parts
