/*
 * Builds both sides of the passenger exchange: the stops along the road, and the seats, door and
 * walking routes on the vehicle. buildBusStops turns the level's records into stop objects and
 * lists their waiting and riding figures on the stop's BusStopParking, while addPassengerSide
 * hangs the vehicle's pieces on its root and registers them with PassengerEnterExitController. The
 * two sides do not call each other here; they line up because both take local +x as the kerb side
 * and kDoorAhead as the door's place. Stop figures and seated figures share one mesh and one set
 * of shirt variants.
 */
#include "scenes/gameplay_stops.h"

#include <string>

#include "platform/animation.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "route/bus_stop_parking.h"
#include "route/passenger_controller.h"
#include "route/passenger_enter_exit_controller.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// Used only when no layer carries the passenger name yet; take the index from
// definePassengerLayer, which may return a different one.
constexpr int kPassengerLayerIndex = 8;
// Where the front door sits on a bus 12 m long: this far ahead of the bus's centre, on its
// right-hand side (the kerb side).
constexpr float kDoorAhead = 3.8f;
// Two seats per row, so six rows give twelve seat figures.
constexpr int kSeatRows = 6;

platform::MaterialRef material(const std::string& name, platform::Color c, bool transparent = false) {
  return platform::Materials::create(name, c, transparent);
}

// A little figure: body, head and legs, standing at the object's origin.
platform::MeshRef figureMesh() {
  // Built on the first call and then shared by all figures, so a change to this mesh shows on
  // every passenger. The last argument of each part is its material slot and must match the order
  // in figureMaterials: 0 shirt, 1 trousers, 2 skin.
  static platform::MeshRef mesh = [] {
    auto m = std::make_shared<platform::Mesh>("PassengerFigure");
    m->add(PrimitiveShape::Box, {0, 0.45f, 0}, {0.36f, 0.9f, 0.22f}, 1);
    m->add(PrimitiveShape::Capsule, {0, 1.2f, 0}, {0.46f, 0.7f, 0.3f}, 0);
    m->add(PrimitiveShape::Sphere, {0, 1.72f, 0}, {0.3f, 0.3f, 0.3f}, 2);
    return m;
  }();
  return mesh;
}

std::vector<platform::MaterialRef> figureMaterials(int variant) {
  static const platform::Color shirts[] = {{0.85f, 0.25f, 0.2f, 1}, {0.2f, 0.5f, 0.85f, 1}, {0.25f, 0.7f, 0.35f, 1},
                                           {0.9f, 0.75f, 0.2f, 1},  {0.6f, 0.3f, 0.7f, 1},  {0.95f, 0.95f, 0.95f, 1}};
  // Wraps any non-negative variant onto the six shirts, so variant 7 gets shirt 1. A negative
  // variant would give a negative index, and the 6 must follow the length of the array.
  const int k = variant % 6;
  return {material("PassengerShirt" + std::to_string(k), shirts[k]),
          material("PassengerTrousers", {0.18f, 0.2f, 0.28f, 1}), material("PassengerSkin", {0.93f, 0.76f, 0.6f, 1})};
}

// The figure's animator: idle variants that sway a little and walk variants that bob.
void addFigure(GameObject& parent, int variant) {
  GameObject& figure = GameObject::create("Figure", &parent.transform());
  auto& r = figure.addComponent<platform::MeshRenderer>();
  r.setMesh(figureMesh());
  r.setMaterials(figureMaterials(variant));
  auto& anim = figure.addComponent<platform::Animator>();
  // The variants differ so that a group does not stand in one pose: Idle0 turns -12 degrees and
  // leans -2, Idle1 turns -6 and leans 2, Idle4 turns 12 and leans -2.
  for (int i = 0; i < 5; ++i) {
    platform::AnimationPose idle;
    idle.euler = {0, static_cast<float>(i * 6 - 12), static_cast<float>(i % 2 ? 2 : -2)};
    anim.addState("Idle" + std::to_string(i), idle, 0.4f);
  }
  // Higher variants bob higher and lean further: Walk0 rises 0.05 with a pitch of 4 degrees, Walk3
  // rises 0.08 with a pitch of 7.
  for (int i = 0; i < 4; ++i) {
    platform::AnimationPose walk;
    walk.offset = {0, 0.05f + 0.01f * static_cast<float>(i), 0};
    walk.euler = {4.0f + static_cast<float>(i), 0, 0};
    anim.addState("Walk" + std::to_string(i), walk, 0.2f);
  }
}

// The position and yaw are local to the parent, so a stop's passengers turn with the stop. The
// controller is added last, when the collider, the walker and the animated figure are already in
// place.
PassengerController& makePassenger(engine::Transform& parent, const std::string& name, Vec3 local, float yaw,
                                   int variant) {
  GameObject& g = GameObject::create(name, &parent);
  g.setLayer(definePassengerLayer());
  g.transform().setLocalPosition(local);
  g.transform().setLocalEulerAngles({0, yaw, 0});
  auto& body = g.addComponent<engine::BoxCollider>(Vec3(0.5f, 1.8f, 0.4f));
  // Half the 1.8 height, which puts the bottom of the box at the figure's feet.
  body.setCenter({0, 0.9f, 0});
  auto& walker = g.addComponent<platform::PathWalker>();
  walker.yawOnly = true;
  walker.turnSpeed = 540.0f;
  walker.reachDistance = 0.15f;
  addFigure(g, variant);
  return g.addComponent<PassengerController>();
}

// Both variants use the slots in the order of shelterMaterials: 0 wall or frame, 1 roof, 2 sign or
// glass. The parts lie on the +x side of the origin, away from the lane.
platform::MeshRef shelterMesh(bool restaurant) {
  auto m = std::make_shared<platform::Mesh>(restaurant ? "RestaurantStop" : "BusShelter");
  if (restaurant) {
    m->add(PrimitiveShape::Box, {3.0f, 2.0f, 0}, {4.0f, 4.0f, 9.0f}, 0);
    m->add(PrimitiveShape::Wedge, {3.0f, 4.6f, 0}, {4.4f, 1.2f, 9.4f}, 1);
    m->add(PrimitiveShape::Box, {0.9f, 3.2f, 0}, {0.3f, 0.8f, 5.0f}, 2);
  } else {
    for (float z : {-1.8f, 1.8f}) m->add(PrimitiveShape::Box, {1.6f, 1.3f, z}, {0.12f, 2.6f, 0.12f}, 0);
    m->add(PrimitiveShape::Box, {1.9f, 2.65f, 0}, {1.6f, 0.1f, 4.2f}, 1);
    m->add(PrimitiveShape::Box, {2.6f, 1.3f, 0}, {0.06f, 2.4f, 4.0f}, 2);
    m->add(PrimitiveShape::Box, {2.2f, 0.45f, 0}, {0.5f, 0.08f, 3.2f}, 0);
    m->add(PrimitiveShape::Cylinder, {0.4f, 1.5f, -2.6f}, {0.08f, 3.0f, 0.08f}, 0);
    m->add(PrimitiveShape::Box, {0.4f, 2.9f, -2.6f}, {0.05f, 0.6f, 0.6f}, 1);
  }
  return m;
}

std::vector<platform::MaterialRef> shelterMaterials(bool restaurant) {
  if (restaurant)
    return {material("RestaurantWall", {0.95f, 0.9f, 0.8f, 1}), material("RestaurantRoof", {0.8f, 0.2f, 0.15f, 1}),
            material("RestaurantSign", {0.98f, 0.8f, 0.18f, 1})};
  return {material("ShelterFrame", {0.55f, 0.58f, 0.62f, 1}), material("ShelterRoof", {0.15f, 0.45f, 0.8f, 1}),
          material("ShelterGlass", {0.7f, 0.85f, 0.95f, 0.35f}, true)};
}

// The bay marking on the lane and the arrow over it (hidden once the bus arrives).
GameObject& stopMarker(engine::Transform& parent) {
  // Two stacked boxes make the marking: the inner one is 0.4 smaller each way, which leaves a
  // border 0.2 wide, and sits 0.005 higher so that its top does not coincide with the edge box's
  // top.
  auto bay = std::make_shared<platform::Mesh>("StopBay");
  bay->add(PrimitiveShape::Box, {0, 0.06f, 0}, {3.2f, 0.03f, 13.0f}, 0);
  bay->add(PrimitiveShape::Box, {0, 0.065f, 0}, {2.8f, 0.03f, 12.6f}, 1);
  // The bay is drawn by the stop object itself and the arrow by a child, so hiding the returned
  // arrow leaves the marking on the road.
  auto& r = parent.gameObject().addComponent<platform::MeshRenderer>();
  r.setMesh(bay);
  r.setMaterials(
      {material("StopBayEdge", {0.98f, 0.8f, 0.18f, 1}), material("StopBayInner", {0.98f, 0.8f, 0.18f, 0.2f}, true)});
  GameObject& arrow = GameObject::create("Arrow", &parent);
  auto mesh = std::make_shared<platform::Mesh>("StopArrow");
  mesh->add(PrimitiveShape::Arrow, {0, 5.5f, 0}, {1.4f, 0.3f, 1.8f}, 0, engine::quatFromEuler({90, 0, 0}));
  auto mat = material("StopArrow", {0.98f, 0.8f, 0.18f, 1});
  mat->emission = 0.5f;
  auto& ar = arrow.addComponent<platform::MeshRenderer>();
  ar.setMesh(mesh);
  ar.setMaterials({mat});
  return arrow;
}

// The number starts at 1 and serves both the object's name and the choice of shirts. The stop is
// posed in world space first; everything below it is then placed in the stop's own axes, with +z
// along the lane and +x towards the kerb.
void buildStop(engine::Transform& parent, const content::BusStopRecord& rec, int number) {
  GameObject& g = GameObject::create("BusStop_" + std::to_string(number), &parent);
  g.transform().setPosition({rec.pose.position[0], rec.pose.position[1], rec.pose.position[2]});
  g.transform().setEulerAngles({0, rec.pose.yaw, 0});
  // The bus's body touches the volume about half a bus before the bay's centre.
  auto& trigger = g.addComponent<engine::BoxCollider>(Vec3(3.0f, 4.0f, 4.0f));
  // With a length and height of 4, this offset makes the volume span z from -4 to 0 and y from 0
  // to 4, so it ends at the bay's centre.
  trigger.setCenter({0, 2.0f, -2.0f});
  trigger.setTrigger(true);
  GameObject& shelter = GameObject::create(rec.restaurant ? "Restaurant" : "Shelter", &g.transform());
  // Level with the front door of a 12 m bus that stands centred in the bay.
  shelter.transform().setLocalPosition({2.2f, 0, kDoorAhead});
  auto& sr = shelter.addComponent<platform::MeshRenderer>();
  sr.setMesh(shelterMesh(rec.restaurant));
  sr.setMaterials(shelterMaterials(rec.restaurant));

  auto& stop = g.addComponent<BusStopParking>();
  stop.isReataurant = rec.restaurant;
  stop.Arrow = &stopMarker(g.transform());
  // Hunger pauses at a stop; a meal resets it; otherwise hunger runs once passengers ride.
  if (rec.restaurant) {
    // The listeners capture a Ref and test it before the call, so an empty one is skipped.
    stop.onDoneParking.addListener([s = engine::Ref<BusStopParking>(stop)] {
      if (s) s->updateHungerValues();
    });
    stop.onPassengerPickedSucessFully.addListener([s = engine::Ref<BusStopParking>(stop)] {
      if (s) s->AfterRestaurantPicking();
    });
  } else {
    stop.onPassengerPickedSucessFully.addListener([s = engine::Ref<BusStopParking>(stop)] {
      if (s) s->startCheckingUseHunger();
    });
  }
  // Starts each stop at another point in the shirt cycle and keeps counting through both loops.
  // Stop 1 begins at 3, so two leaving passengers wear shirts 3 and 4 and the first two boarding
  // ones wear 5 and 0.
  int variant = number * 3;
  for (int i = 0; i < rec.leaving; ++i) {
    // Hidden in the bus until it walks out; its exit path puts it at the door.
    PassengerController& p =
        makePassenger(g.transform(), "Leaving_" + std::to_string(i), {1.0f, 0, kDoorAhead}, 90.0f, variant++);
    p.ExitPassenger = true;
    // Staggers the walk out: delays of 0, 1.4, 2.8 and so on keep the figures from passing the
    // door together.
    p.MoveToPathDelay = 1.4f * static_cast<float>(i);
    p.myBusStop = stop;
    stop.passenegrsList.emplace_back(&p);
  }
  // Boarding passengers join the same list behind the leaving ones; ExitPassenger is what this
  // code sets to tell them apart.
  for (int i = 0; i < rec.boarding; ++i) {
    // Waiting on the kerb beside the shelter, facing the road.
    const Vec3 at{3.6f + 0.5f * static_cast<float>(i % 2), 0, kDoorAhead - 1.6f + 1.1f * static_cast<float>(i)};
    PassengerController& p = makePassenger(g.transform(), "Boarding_" + std::to_string(i), at, -90.0f, variant++);
    p.MoveToPathDelay = 1.1f * static_cast<float>(i);
    p.myBusStop = stop;
    stop.passenegrsList.emplace_back(&p);
  }
}

// The points are read in the parent's axes, because the path object keeps its default local pose.
// The waypoints are child objects, so the route moves and turns with the vehicle; their order in
// pts is the order in the path.
platform::WaypointPath& localPath(engine::Transform& parent, const std::string& name, const std::vector<Vec3>& pts) {
  GameObject& g = GameObject::create(name, &parent);
  auto& path = g.addComponent<platform::WaypointPath>();
  for (size_t i = 0; i < pts.size(); ++i) {
    GameObject& w = GameObject::create(name + "_" + std::to_string(i), &g.transform());
    w.transform().setLocalPosition(pts[i]);
    path.waypoints.emplace_back(&w.transform());
  }
  return path;
}

} // namespace

// Can be called repeatedly: once the name is defined, the existing index comes back and the
// collision settings stay untouched. That lets makePassenger call it for each figure without
// relying on an earlier call.
int definePassengerLayer() {
  int layer = engine::LayerMask::nameToLayer(PassengerController::kLayer);
  if (layer >= 0) return layer;
  engine::LayerMask::define(kPassengerLayerIndex, PassengerController::kLayer);
  // The passengers' bodies are there for the look-ahead ray only: they push nothing.
  for (int other = 0; other < 32; ++other) engine::Physics::ignoreLayerCollision(kPassengerLayerIndex, other);
  return kPassengerLayerIndex;
}

// An empty list leaves no holder object behind. Stops take world positions from their records, so
// the holder only groups them.
void buildBusStops(engine::Transform& elements, const std::vector<content::BusStopRecord>& stops) {
  if (stops.empty()) return;
  GameObject& holder = GameObject::create("BusStops", &elements);
  for (size_t i = 0; i < stops.size(); ++i) buildStop(holder.transform(), stops[i], static_cast<int>(i) + 1);
}

void addPassengerSide(engine::GameObject& root, const engine::VehicleDefinition& def) {
  auto& seats = root.addComponent<PassengerEnterExitController>();
  if (def.boat) return; // the boat carries its seat count only
  const float halfW = def.width / 2, base = def.groundClearance;
  const float bodyH = def.height - base;
  // Keeps the door at least 1.2 behind the front end on short vehicles: a length of 12 gives
  // min(3.8, 4.8) = 3.8, a length of 8 gives min(3.8, 2.8) = 2.8. The seats, the paths and the
  // effect are all measured from this value.
  const float door = std::min(kDoorAhead, def.length / 2 - 1.2f);

  // Seated passengers in two columns from the front, shown as the seats fill.
  GameObject& cabin = GameObject::create("SeatedPassengers", &root.transform());
  for (int i = 0; i < kSeatRows * 2; ++i) {
    GameObject& seat = GameObject::create("Seat_" + std::to_string(i + 1), &cabin.transform());
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // Even indices sit on the right and odd ones on the left, and the integer division i / 2 gives
    // the row: seat index 5 is on the left in row 2, at door - 4.6. The standing figure is scaled
    // down and lowered by 0.35, so its legs sink and it looks seated.
    seat.transform().setLocalPosition(
        {side * (halfW - 0.6f), base - 0.35f, door - 2.2f - 1.2f * static_cast<float>(i / 2)});
    seat.transform().setLocalScale({0.9f, 0.8f, 0.9f});
    auto& r = seat.addComponent<platform::MeshRenderer>();
    r.setMesh(figureMesh());
    r.setMaterials(figureMaterials(i));
    seat.setActive(false);
    seats.PassengersList.emplace_back(&seat);
  }

  // The front door: a panel on the kerb side that slides back to open.
  GameObject& doorObj = GameObject::create("FrontDoor", &root.transform());
  // The panel is 0.06 thick, so an offset of half that rests its inner face on the vehicle's side.
  doorObj.transform().setLocalPosition({halfW + 0.03f, base + bodyH * 0.42f, door});
  auto doorMesh = std::make_shared<platform::Mesh>("BusDoor");
  doorMesh->add(PrimitiveShape::Box, {0, 0, 0}, {0.06f, bodyH * 0.8f, 1.1f}, 0);
  doorMesh->add(PrimitiveShape::Box, {0.02f, bodyH * 0.12f, 0}, {0.05f, bodyH * 0.4f, 0.9f}, 1);
  auto& dr = doorObj.addComponent<platform::MeshRenderer>();
  dr.setMesh(doorMesh);
  dr.setMaterials(
      {material("BusDoorFrame", {0.25f, 0.27f, 0.3f, 1}), material("BusDoorGlass", {0.55f, 0.7f, 0.8f, 0.55f}, true)});
  auto& anim = doorObj.addComponent<platform::Animator>();
  platform::AnimationPose open;
  // Moves out by 0.12, more than the panel's thickness, so it clears the side while sliding back
  // 1.05, nearly its full width of 1.1.
  open.offset = {0.12f, 0, -1.05f};
  // The state names come from the controller's own fields, so the names it holds match the states
  // that exist here. The empty pose leaves the door where it was placed.
  anim.addState(seats.MyDoorCloseAnimName, {}, 0.5f);
  anim.addState(seats.MyDoorOpenAnimName, open, 0.5f);
  seats.DoorAnimator = anim;

  // From the kerb in through the door, and from the aisle out and away along the kerb.
  engine::Transform& paths = GameObject::create("PassengerPaths", &root.transform()).transform();
  // Both entry and both exit routes pass through this point just outside the door; changing it for
  // one route alone would lead that one through the side panel.
  const float out = halfW + 0.4f;
  seats.pathEnterList.emplace_back(
      &localPath(paths, "Enter_1", {{halfW + 1.3f, 0, door}, {out, 0, door}, {halfW - 0.5f, 0, door - 0.8f}}));
  seats.pathEnterList.emplace_back(
      &localPath(paths, "Enter_2", {{halfW + 1.6f, 0, door + 0.5f}, {out, 0, door}, {halfW - 0.6f, 0, door - 1.0f}}));
  // The two exits part after the door: Exit_1 heads towards the rear, to door - 9, and Exit_2
  // towards the front, to door + 9.
  seats.pathExitList.emplace_back(&localPath(paths, "Exit_1",
                                             {{halfW - 0.5f, 0, door - 0.6f},
                                              {out, 0, door},
                                              {halfW + 1.6f, 0, door - 0.5f},
                                              {halfW + 2.4f, 0, door - 4.0f},
                                              {halfW + 2.6f, 0, door - 9.0f}}));
  seats.pathExitList.emplace_back(&localPath(paths, "Exit_2",
                                             {{halfW - 0.5f, 0, door - 0.6f},
                                              {out, 0, door},
                                              {halfW + 1.6f, 0, door + 0.6f},
                                              {halfW + 2.6f, 0, door + 4.0f},
                                              {halfW + 2.8f, 0, door + 9.0f}}));

  // A puff at the door as someone steps in or out.
  GameObject& puffAt = GameObject::create("DoorEffect", &root.transform());
  puffAt.transform().setLocalPosition({halfW + 0.5f, 0.3f, door});
  seats.psngrEnterExitParticlePos.emplace_back(&puffAt.transform());
  auto puff = [](const char* name, platform::Color c) {
    // The inner lambda copies the name pointer and the colour because it can outlive this call.
    // Only the pointer is copied, so the name must be a string literal or otherwise stay alive as
    // long as the template.
    return engine::makeTemplate(name, [name, c]() -> GameObject& {
      GameObject& g = GameObject::create(name);
      auto& ps = g.addComponent<platform::ParticleSystem>();
      // A single burst: 0.4 s at 30 per second is about 12 particles.
      ps.loop = false;
      ps.duration = 0.4f;
      ps.emissionRate = 30.0f;
      ps.startLifetime = 0.8f;
      ps.startSpeed = 1.2f;
      ps.spreadAngle = 50.0f;
      ps.startColor = c;
      // The same colour with zero alpha, so the particles fade out instead of vanishing at the end
      // of their life.
      ps.endColor = {c.x, c.y, c.z, 0};
      return g;
    });
  };
  seats.passengerEnterParticle = puff("PassengerEnterEffect", {0.4f, 0.9f, 0.5f, 0.8f});
  seats.passengerExitParticle = puff("PassengerExitEffect", {0.95f, 0.85f, 0.4f, 0.8f});
}

} // namespace scenes
