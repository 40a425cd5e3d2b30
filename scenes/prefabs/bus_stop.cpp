/*
 * Turns bus stop records into scene objects: a trigger volume, a shelter or restaurant, a marked
 * bay and the passengers. buildBusStops walks the route in order, builds each stop, then binds its
 * hunger rules according to what lies further on. Each passenger points back to its stop and sits
 * in the stop's list, so both sides can reach each other. In a stop's local space positive X leads
 * away from the lane to the kerb side and positive Z points along the bus's direction.
 */
#include "scenes/prefabs/bus_stop.h"

#include <algorithm>

#include "platform/animation.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "route/bus_stop_parking.h"
#include "route/passenger_controller.h"
#include "scenes/prefabs/person_figure.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

constexpr int kPassengerLayerIndex = 8;

platform::MaterialRef material(const std::string& name, platform::Color c, bool transparent = false) {
  return platform::Materials::create(name, c, transparent);
}

// Idle variants that sway a little and walk variants that lean into the stride.
void addPassengerStates(platform::Animator& anim) {
  // Yaw runs from -12 to 12 degrees in steps of 6 while the roll alternates between -2 and 2, so
  // variant 0 is turned -12 and tilted -2, and variant 3 is turned 6 and tilted 2.
  for (int i = 0; i < 5; ++i) {
    platform::AnimationPose idle;
    idle.euler = {0, static_cast<float>(i * 6 - 12), static_cast<float>(i % 2 ? 2 : -2)};
    anim.addState("Idle" + std::to_string(i), idle, 0.4f);
  }
  // Higher variants bob and lean more: the lift goes from 0.03 to 0.06 and the pitch from 3 to 6
  // degrees.
  for (int i = 0; i < 4; ++i) {
    platform::AnimationPose walk;
    walk.offset = {0, 0.03f + 0.01f * static_cast<float>(i), 0};
    walk.euler = {3.0f + static_cast<float>(i), 0, 0};
    anim.addState("Walk" + std::to_string(i), walk, 0.2f);
  }
}

// The last number of each part is its material slot, an index into the list from shelterMaterials.
// Both functions must be given the same flag and keep the same order: walls or frame in 0, roof in
// 1, sign or glass in 2.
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
  // The inner panel is 0.4 smaller both ways, leaving a 0.2 m border of the edge colour. Its
  // centre is 0.005 higher, so its top lies at 0.08 against 0.075 and the two surfaces do not
  // coincide.
  auto bay = std::make_shared<platform::Mesh>("StopBay");
  bay->add(PrimitiveShape::Box, {0, 0.06f, 0}, {3.2f, 0.03f, 13.0f}, 0);
  bay->add(PrimitiveShape::Box, {0, 0.065f, 0}, {2.8f, 0.03f, 12.6f}, 1);
  auto& r = parent.gameObject().addComponent<platform::MeshRenderer>();
  r.setMesh(bay);
  r.setMaterials(
      {material("StopBayEdge", {0.98f, 0.8f, 0.18f, 1}), material("StopBayInner", {0.98f, 0.8f, 0.18f, 0.2f}, true)});
  // The arrow is a child object with its own renderer, so it can be hidden while the bay marking
  // on the stop itself stays visible.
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

} // namespace

int definePassengerLayer() {
  // A negative result means that the name is not defined yet. Later calls find the layer here and
  // return early, so the collision setup runs once and a layer named elsewhere keeps its own
  // index.
  int layer = engine::LayerMask::nameToLayer(PassengerController::kLayer);
  if (layer >= 0) return layer;
  engine::LayerMask::define(kPassengerLayerIndex, PassengerController::kLayer);
  // The passengers' bodies are there for the look-ahead ray only: they push nothing.
  for (int other = 0; other < 32; ++other) engine::Physics::ignoreLayerCollision(kPassengerLayerIndex, other);
  return kPassengerLayerIndex;
}

PassengerController& buildPassenger(engine::Transform* parent, const std::string& name, Vec3 position, float yaw,
                                    int look) {
  GameObject& g = GameObject::create(name, parent);
  g.setLayer(definePassengerLayer());
  g.transform().setLocalPosition(position);
  g.transform().setLocalEulerAngles({0, yaw, 0});
  // The box is 1.8 m tall and centred at 0.9, so its bottom sits at the object's origin, at the
  // passenger's feet.
  auto& body = g.addComponent<engine::BoxCollider>(Vec3(0.5f, 1.8f, 0.4f));
  body.setCenter({0, 0.9f, 0});
  auto& walker = g.addComponent<platform::PathWalker>();
  walker.yawOnly = true;
  walker.turnSpeed = 540.0f;
  walker.reachDistance = 0.15f;
  // The animator poses the figure, a child, so that it does not hold the walker in place.
  addPassengerStates(addWalkingFigure(g, look).addComponent<platform::Animator>());
  return g.addComponent<PassengerController>();
}

// The record's pose is applied in world space, so an offset on the parent does not move the stop.
// Everything added beneath it is placed in the stop's local space.
BusStopParking& buildBusStop(engine::Transform& parent, const content::BusStopRecord& rec, int number) {
  GameObject& g = GameObject::create("BusStop_" + std::to_string(number), &parent);
  g.transform().setPosition({rec.pose.position[0], rec.pose.position[1], rec.pose.position[2]});
  g.transform().setEulerAngles({0, rec.pose.yaw, 0});
  // The bus's body touches the volume about half a bus before the bay's centre.
  auto& trigger = g.addComponent<engine::BoxCollider>(Vec3(3.0f, 4.0f, 4.0f));
  // The 4 m deep volume therefore covers local Z from -4 to 0 and rises from the ground to 4 m,
  // ending at the bay's centre.
  trigger.setCenter({0, 2.0f, -2.0f});
  trigger.setTrigger(true);
  GameObject& shelter = GameObject::create(rec.restaurant ? "Restaurant" : "Shelter", &g.transform());
  shelter.transform().setLocalPosition({2.2f, 0, kDoorAhead});
  auto& sr = shelter.addComponent<platform::MeshRenderer>();
  sr.setMesh(shelterMesh(rec.restaurant));
  sr.setMaterials(shelterMaterials(rec.restaurant));

  auto& stop = g.addComponent<BusStopParking>();
  stop.isReataurant = rec.restaurant;
  stop.Arrow = &stopMarker(g.transform());
  // The look counter carries on from the leaving passengers to the boarding ones, so no two at one
  // stop share a number. Stop 2 starts at 6: with two leaving, they get 6 and 7 and the first to
  // board gets 8.
  int look = number * 3;
  for (int i = 0; i < rec.leaving; ++i) {
    // Hidden in the bus until it walks out; its exit path puts it at the door.
    PassengerController& p =
        buildPassenger(&g.transform(), "Leaving_" + std::to_string(i), {1.0f, 0, kDoorAhead}, 90.0f, look++);
    p.ExitPassenger = true;
    // The delays stagger the exits so that passengers do not walk out on top of each other: 0,
    // 1.4, 2.8 and so on.
    p.MoveToPathDelay = 1.4f * static_cast<float>(i);
    p.myBusStop = stop;
    stop.passenegrsList.emplace_back(&p);
  }
  // Two staggered rows: the first passenger stands at X 3.6, Z 2.2, the second at 4.1, 3.3 and the
  // third at 3.6, 4.4. They join the list after all the leaving ones.
  for (int i = 0; i < rec.boarding; ++i) {
    // Waiting on the kerb beside the shelter, facing the road.
    const Vec3 at{3.6f + 0.5f * static_cast<float>(i % 2), 0, kDoorAhead - 1.6f + 1.1f * static_cast<float>(i)};
    PassengerController& p = buildPassenger(&g.transform(), "Boarding_" + std::to_string(i), at, -90.0f, look++);
    p.MoveToPathDelay = 1.1f * static_cast<float>(i);
    p.myBusStop = stop;
    stop.passenegrsList.emplace_back(&p);
  }
  return stop;
}

// Passengers who can never eat would fine the driver for a restaurant that is not there.
void bindStopHunger(BusStopParking& stop, bool restaurantAhead) {
  // The callbacks hold this reference by value and test it before use, because they can run long
  // after this function has returned.
  engine::Ref<BusStopParking> s(stop);
  // The restaurant case is tested first, so a restaurant with another one further on still gets
  // the restaurant rules and does not start the hunger check.
  if (stop.isReataurant) {
    stop.onDoneParking.addListener([s] {
      if (s) s->updateHungerValues();
    });
    stop.onPassengerPickedSucessFully.addListener([s] {
      if (s) s->AfterRestaurantPicking();
    });
  } else if (restaurantAhead) {
    stop.onPassengerPickedSucessFully.addListener([s] {
      if (s) s->startCheckingUseHunger();
    });
  }
}

// A level without stops gets no empty holder object.
void buildBusStops(engine::Transform& elements, const std::vector<content::BusStopRecord>& stops) {
  if (stops.empty()) return;
  GameObject& holder = GameObject::create("BusStops", &elements);
  for (size_t i = 0; i < stops.size(); ++i) {
    // The search starts after the current stop, so a stop never counts itself and the last one
    // always gets false. With a restaurant second of three, the first stop starts hunger, the
    // second binds the restaurant rules and the third binds nothing.
    const bool restaurantAhead = std::any_of(stops.begin() + static_cast<std::ptrdiff_t>(i) + 1, stops.end(),
                                             [](const content::BusStopRecord& r) { return r.restaurant; });
    bindStopHunger(buildBusStop(holder.transform(), stops[i], static_cast<int>(i) + 1), restaurantAhead);
  }
}

} // namespace scenes
