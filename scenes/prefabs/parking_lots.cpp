/*
 * Turns the parking lot data into scene objects, walking each lot's items and then its decks.
 * Small helpers make the recurring shapes: solid blocks, floor slabs and trigger volumes, each
 * with a collider that matches its purpose. Positions in the data are world positions, even though
 * the objects are grouped under their lot. For each deck the code derives a ramp's angle and
 * length from its foot and height, and collects the two trigger volumes and the yaw for the caller
 * to attach behaviour to.
 */
#include "scenes/prefabs/parking_lots.h"

#include <cmath>
#include <string>

#include "platform/physics.h"
#include "platform/rendering.h"
#include "scenes/prefabs/traffic_car_models.h"

namespace scenes {

using content::ParkingItemKind;
using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// A slab hangs down from its given position by this much, so heights in the data are those of the
// driving surface.
constexpr float kDeckThickness = 0.4f;

Vec3 at(const std::array<float, 3>& p) { return {p[0], p[1], p[2]}; }

// The first call for a name decides the colour; later calls get the same material back and their
// colour is ignored. All barriers share one "BarrierStripe" this way.
platform::MaterialRef paint(const std::string& name, platform::Color c) {
  if (auto m = platform::Materials::find(name)) return m;
  return platform::Materials::create(name, c);
}

// A drawn, solid box on its own object.
GameObject& block(const std::string& name, engine::Transform& parent, Vec3 position, float yaw, Vec3 size,
                  const platform::MaterialRef& material, Vec3 centre = {0, 0, 0}) {
  // Collider and mesh take the same size and centre, so what is drawn is what gets hit. The
  // default centre puts the middle of the box at `position`; callers pass half the height to stand
  // it on that point instead.
  GameObject& g = GameObject::create(name, &parent);
  g.transform().setPositionAndRotation(position, engine::quatFromEuler({0, yaw, 0}));
  auto& c = g.addComponent<engine::BoxCollider>(size);
  c.setCenter(centre);
  auto mesh = std::make_shared<platform::Mesh>(name);
  mesh->add(PrimitiveShape::Box, centre, size, 0);
  g.addComponent<platform::MeshRenderer>(mesh, material);
  return g;
}

void cone(engine::Transform& parent, const content::ParkingItem& it) {
  GameObject& g = GameObject::create("Cone", &parent);
  g.transform().setPositionAndRotation(at(it.position), engine::quatFromEuler({0, it.yaw, 0}));
  // Half of 0.75 is 0.375, so the collider's bottom rests at the cone's position.
  g.addComponent<engine::BoxCollider>(Vec3(0.45f, 0.75f, 0.45f)).setCenter({0, 0.375f, 0});
  auto mesh = std::make_shared<platform::Mesh>("Cone");
  mesh->add(PrimitiveShape::Box, {0, 0.03f, 0}, {0.5f, 0.06f, 0.5f}, 0);
  mesh->add(PrimitiveShape::Cylinder, {0, 0.4f, 0}, {0.3f, 0.7f, 0.3f}, 0);
  mesh->add(PrimitiveShape::Cylinder, {0, 0.42f, 0}, {0.27f, 0.1f, 0.27f}, 1);
  auto& r = g.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({paint("ConeOrange", {1.0f, 0.42f, 0.05f, 1}), paint("ConeStripe", {0.95f, 0.95f, 0.95f, 1})});
}

void parkedCar(engine::Transform& parent, const content::ParkingItem& it) {
  GameObject& car = GameObject::create("ParkedCar", &parent);
  car.transform().setPositionAndRotation(at(it.position), engine::quatFromEuler({0, it.yaw, 0}));
  const TrafficCarParts parts = buildTrafficCarModel(car, it.model);
  // The model comes with a distant version too; with that off, the two are not drawn over each
  // other.
  if (parts.farModel) parts.farModel->setActive(false);
  // The body's box goes on the drawn model when it has its own renderer, so a hit marks it.
  GameObject& holder = parts.model && parts.model->getComponent<platform::MeshRenderer>() ? *parts.model : car;
  // The box takes full sizes, hence the doubling: a half extent of 0.9 gives a width of 1.8.
  auto& box = holder.addComponent<engine::BoxCollider>(parts.colliderHalfExtents * 2.0f);
  box.setCenter(parts.colliderCenter);
}

// A length of zero or less means the default: 2.4 for a barrier, 4 for a kerb or a wall. A
// barrier's length runs across its yaw (x), while kerbs and walls run along it (z).
void item(engine::Transform& parent, const content::ParkingItem& it) {
  switch (it.kind) {
  case ParkingItemKind::Cone: cone(parent, it); break;
  case ParkingItemKind::Barrier:
    block("Barrier", parent, at(it.position), it.yaw, {it.length > 0 ? it.length : 2.4f, 1.0f, 0.5f},
          paint("BarrierStripe", {0.92f, 0.18f, 0.12f, 1}), {0, 0.5f, 0});
    break;
  case ParkingItemKind::Car: parkedCar(parent, it); break;
  case ParkingItemKind::Kerb:
    // A raised kerb along its yaw, high enough that the body scrapes it.
    block("Kerb", parent, at(it.position), it.yaw, {0.5f, 0.45f, it.length > 0 ? it.length : 4.0f},
          paint("KerbStone", {0.7f, 0.7f, 0.68f, 1}), {0, 0.225f, 0});
    break;
  case ParkingItemKind::Wall:
    block("LotWall", parent, at(it.position), it.yaw, {0.4f, 1.2f, it.length > 0 ? it.length : 4.0f},
          paint("LotWall", {0.62f, 0.6f, 0.56f, 1}), {0, 0.6f, 0});
    break;
  }
}

// A floor slab that counts as ground.
GameObject& floorSlab(const std::string& name, engine::Transform& parent, Vec3 top, float yaw, float sx, float sz,
                      const platform::MaterialRef& material, float pitch = 0.0f) {
  GameObject& g = GameObject::create(name, &parent);
  g.setTag("Ground");
  g.transform().setPositionAndRotation(top, engine::quatFromEuler({pitch, yaw, 0}));
  const Vec3 size{sx, kDeckThickness, sz};
  auto& c = g.addComponent<engine::BoxCollider>(size);
  // Half the thickness down, 0.2, which brings the upper face level with the object's origin, also
  // the pivot for pitch and yaw.
  c.setCenter({0, -kDeckThickness / 2, 0});
  auto mesh = std::make_shared<platform::Mesh>(name);
  mesh->add(PrimitiveShape::Box, {0, -kDeckThickness / 2, 0}, size, 0);
  g.addComponent<platform::MeshRenderer>(mesh, material);
  return g;
}

// A trigger box standing on `position`: it is raised by half its height and has no mesh.
GameObject& volume(const std::string& name, engine::Transform& parent, Vec3 position, float yaw, Vec3 size) {
  GameObject& g = GameObject::create(name, &parent);
  g.transform().setPositionAndRotation(position, engine::quatFromEuler({0, yaw, 0}));
  auto& c = g.addComponent<engine::BoxCollider>(size);
  c.setTrigger(true);
  c.setCenter({0, size.y / 2, 0});
  return g;
}

} // namespace

ParkingLotObjects buildParkingLots(const content::ParkingLots& lots) {
  ParkingLotObjects out;
  GameObject& root = GameObject::create("ParkingLots");
  out.root = root;
  const auto asphalt = paint("LotAsphalt", {0.24f, 0.25f, 0.27f, 1});
  const auto concrete = paint("DeckConcrete", {0.58f, 0.57f, 0.55f, 1});
  for (const content::ParkingLot& lot : lots.lots) {
    GameObject& g = GameObject::create("Lot " + lot.id, &root.transform());
    // Children get world poses, so the floor adds the centre again instead of using an offset of
    // zero. The floor is 10 larger than the lot both ways, a margin of 5 on each side.
    g.transform().setPosition(at(lot.center));
    // Slightly above the terrain, so the lot's own floor carries the vehicle.
    floorSlab("LotFloor", g.transform(), at(lot.center) + Vec3(0, 0.02f, 0), 0, lot.size[0] + 10, lot.size[1] + 10,
              asphalt);
    for (const content::ParkingItem& it : lot.items) item(g.transform(), it);
    for (const content::ParkingDeck& d : lot.decks) {
      floorSlab("Deck", g.transform(), at(d.center), d.rampYaw, d.size[0], d.size[1], concrete);
      // The ramp climbs from its foot to the deck's height along its yaw.
      const float rise = d.center[1] - d.rampFoot[1];
      const float run = d.rampLength;
      // `run` is the horizontal length and `slope` the length along the surface: a run of 12 and a
      // rise of 5 give 13. The pitch is then about -22.6 degrees, negative because that lifts the
      // forward end.
      const float slope = std::sqrt(run * run + rise * rise);
      const float pitch = -std::atan2(rise, run) * engine::kRad2Deg;
      const Vec3 dir = engine::quatFromEuler({0, d.rampYaw, 0}) * engine::vec3::forward;
      // A slab is placed by the middle of its top, so this is halfway along and halfway up. The
      // extra 0.6 of length carries it 0.3 past both ends, closing the seams with floor and deck.
      const Vec3 mid = at(d.rampFoot) + dir * (run / 2) + Vec3(0, rise / 2, 0);
      floorSlab("Ramp", g.transform(), mid, d.rampYaw, 5.0f, slope + 0.6f, concrete, pitch);
      for (float side : {-1.0f, 1.0f}) {
        // Half the deck's width plus half the wall's 0.4 thickness: a deck 10 wide puts the walls
        // at 5.2 on both sides, their inner faces flush with its edge at 5.
        const Vec3 across = engine::quatFromEuler({0, d.rampYaw, 0}) * Vec3(side * (d.size[0] / 2 + 0.2f), 0, 0);
        block("DeckWall", g.transform(), at(d.center) + across, d.rampYaw, {0.4f, 1.0f, d.size[1]}, concrete,
              {0, 0.5f, 0});
      }
      // The foot's volume reaches up the lower part of the ramp, so its prompt shows while the
      // vehicle climbs; the top's lies on the deck before the way down.
      out.rampFeet.emplace_back(&volume("RampFoot", g.transform(), at(d.rampFoot) + dir * 2.0f, d.rampYaw, {5, 3, 10}));
      // The foot volume, 10 deep and centred 2 along, covers -3 to 7 from the foot. This one is 6
      // deep and centred at run + 3, so it starts where the ramp ends.
      out.rampTops.emplace_back(&volume("RampTop", g.transform(),
                                        at(d.rampFoot) + dir * (run + 3.0f) + Vec3(0, rise, 0), d.rampYaw, {5, 3, 6}));
      // Pushed together with the foot and the top, so one index addresses the same ramp in all
      // three lists.
      out.rampYaws.push_back(d.rampYaw);
    }
  }
  return out;
}

} // namespace scenes
