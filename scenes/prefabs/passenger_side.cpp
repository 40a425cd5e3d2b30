/*
 * Gives a vehicle its PassengerEnterExitController and fills that controller's lists with objects
 * built to the vehicle's measurements. The half width, floor height and door position are worked
 * out once and passed to the helpers, so seats, door, paths and puff line up with each other.
 * Everything is placed in the vehicle's local space, with x towards the door side and z towards
 * the front. A boat gets the bare controller.
 */
#include "scenes/prefabs/passenger_side.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/paths.h"
#include "platform/rendering.h"
#include "route/passenger_enter_exit_controller.h"
#include "scenes/prefabs/bus_stop.h"
#include "scenes/prefabs/person_figure.h"
#include "scenes/prefabs/vehicle_models.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// Waypoints are stored in the order of `pts`. No parent in between is moved, so the points read as
// positions relative to the vehicle.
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

// The factory keeps the `name` pointer, not its characters, so the string must live as long as the
// template; the literals passed below do.
engine::TemplateRef doorPuff(const char* name, platform::Color c) {
  return engine::makeTemplate(name, [name, c]() -> GameObject& {
    GameObject& g = GameObject::create(name);
    auto& ps = g.addComponent<platform::ParticleSystem>();
    // One short burst: 0.4 seconds at 30 a second is about 12 particles, and the last are gone
    // some 1.2 seconds after the start.
    ps.loop = false;
    ps.duration = 0.4f;
    ps.emissionRate = 30.0f;
    ps.startLifetime = 0.8f;
    ps.startSpeed = 1.2f;
    ps.spreadAngle = 50.0f;
    ps.startColor = c;
    ps.endColor = {c.x, c.y, c.z, 0};
    return g;
  });
}

void addSeats(PassengerEnterExitController& seats, engine::Transform& root, float halfW, float base, float door,
              int count) {
  GameObject& cabin = GameObject::create("SeatedPassengers", &root);
  for (int i = 0; i < count; ++i) {
    GameObject& seat = GameObject::create("Seat_" + std::to_string(i + 1), &cabin.transform());
    // Even indices sit on the door side, odd ones opposite, and i / 2 is the row. Seat index 3 is
    // thus on the far side in row 1, at door - 2.2 - 1.2 = door - 3.4; twelve seats end at door -
    // 8.2.
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    // Sunk into the floor up to the hips, as if sitting, and seen through the windows.
    seat.transform().setLocalPosition(
        {side * (halfW - 0.6f), base - 0.35f, door - 2.2f - 1.2f * static_cast<float>(i / 2)});
    seat.transform().setLocalScale({0.9f, 0.85f, 0.9f});
    auto& r = seat.addComponent<platform::MeshRenderer>();
    r.setMesh(personMesh());
    r.setMaterials(personMaterials(i));
    // Built hidden, and listed from the front row to the back.
    seat.setActive(false);
    seats.PassengersList.emplace_back(&seat);
  }
}

void addDoor(PassengerEnterExitController& seats, engine::Transform& root, float halfW, float base, float bodyH,
             float door) {
  GameObject& doorObj = GameObject::create("FrontDoor", &root);
  // Slightly outside the body's side, so the door's surface does not coincide with it.
  doorObj.transform().setLocalPosition({halfW + 0.03f, base + bodyH * 0.42f, door});
  auto& dr = doorObj.addComponent<platform::MeshRenderer>();
  dr.setMesh(vehicle_models::doorMesh(bodyH * 0.8f, 1.1f));
  dr.setMaterials({platform::Materials::create("BusDoorFrame", {0.25f, 0.27f, 0.3f, 1}),
                   platform::Materials::create("BusDoorGlass", {0.55f, 0.7f, 0.8f, 0.55f}, true)});
  auto& anim = doorObj.addComponent<platform::Animator>();
  platform::AnimationPose open;
  // Out by 0.12 to clear the side, then 1.05 towards the rear, relative to the closed pose.
  open.offset = {0.12f, 0, -1.05f};
  // The state names come from the controller, so the animator knows the same names that it holds
  // for the door.
  anim.addState(seats.MyDoorCloseAnimName, {}, 0.5f);
  anim.addState(seats.MyDoorOpenAnimName, open, 0.5f);
  seats.DoorAnimator = anim;
}

// From the kerb in through the door, and from the aisle out and away along the kerb (one way
// back along the bus, one ahead, taken in turn).
void addPaths(PassengerEnterExitController& seats, engine::Transform& root, float halfW, float door,
              const PassengerSideLayout& layout) {
  engine::Transform& paths = GameObject::create("PassengerPaths", &root).transform();
  // Just outside the side; both ways in and both ways out pass this point at the door, which keeps
  // people from walking through the body.
  const float out = halfW + 0.4f;
  const std::vector<Vec3> enter[] = {{{halfW + 1.3f, 0, door}, {out, 0, door}, {halfW - 0.5f, 0, door - 0.8f}},
                                     {{halfW + 1.6f, 0, door + 0.5f}, {out, 0, door}, {halfW - 0.6f, 0, door - 1.0f}}};
  const std::vector<Vec3> exit[] = {{{halfW - 0.5f, 0, door - 0.6f},
                                     {out, 0, door},
                                     {halfW + 1.6f, 0, door - 0.5f},
                                     {halfW + 2.4f, 0, door - 4.0f},
                                     {halfW + 2.6f, 0, door - 9.0f}},
                                    {{halfW - 0.5f, 0, door - 0.6f},
                                     {out, 0, door},
                                     {halfW + 1.6f, 0, door + 0.6f},
                                     {halfW + 2.6f, 0, door + 4.0f},
                                     {halfW + 2.8f, 0, door + 9.0f}}};
  // The two shapes alternate, so any count works: a third path reuses the first shape. Exits do
  // the same, even indices leading back and odd ones ahead.
  for (int i = 0; i < layout.enterPaths; ++i)
    seats.pathEnterList.emplace_back(&localPath(paths, "Enter_" + std::to_string(i + 1), enter[i % 2]));
  for (int i = 0; i < layout.exitPaths; ++i)
    seats.pathExitList.emplace_back(&localPath(paths, "Exit_" + std::to_string(i + 1), exit[i % 2]));
}

} // namespace

PassengerEnterExitController& addPassengerSide(GameObject& root, const engine::VehicleDefinition& def,
                                               const PassengerSideLayout& layout) {
  auto& seats = root.addComponent<PassengerEnterExitController>();
  // The lists stay empty and there is no door animator or puff, so users of a boat's controller
  // must cope without them.
  if (def.boat) return seats;
  const float halfW = def.width / 2, base = def.groundClearance;
  const float bodyH = def.height - base;
  // Keeps the door at least 1.2 behind the nose: a vehicle 7 long allows 3.5 - 1.2 = 2.3 at most,
  // whatever kDoorAhead asks for.
  const float door = std::min(kDoorAhead, def.length / 2 - 1.2f);
  addSeats(seats, root.transform(), halfW, base, door, layout.seats);
  addDoor(seats, root.transform(), halfW, base, bodyH, door);
  addPaths(seats, root.transform(), halfW, door, layout);

  // A puff at the door as someone steps in or out.
  GameObject& puffAt = GameObject::create("DoorEffect", &root.transform());
  // Half a unit out from the side and near the ground, level with the door along the vehicle.
  puffAt.transform().setLocalPosition({halfW + 0.5f, 0.3f, door});
  seats.psngrEnterExitParticlePos.emplace_back(&puffAt.transform());
  seats.passengerEnterParticle = doorPuff("PassengerEnterEffect", {0.4f, 0.9f, 0.5f, 0.8f});
  seats.passengerExitParticle = doorPuff("PassengerExitEffect", {0.95f, 0.85f, 0.4f, 0.8f});
  return seats;
}

} // namespace scenes
