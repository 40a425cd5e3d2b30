/*
 * Turns one crossing record into a root object carrying a CrossingZone and a CrossingRig. The root
 * is yawed with the road, so the track runs along local x and the road along local z.
 * buildRailwayCrossing works out the train's length and holding point for the zone's cycle, adds
 * track, sheds and both approaches, then gives the rig its line and cars. The mesh functions
 * number their parts by material slot, so each depends on the order of the material list passed
 * with it.
 */
#include "scenes/prefabs/railway_crossing.h"

#include <algorithm>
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

// Shared by the rail mesh and the height of the train's line, so the wheels stay on the rails when
// it changes.
constexpr float kRailTop = 0.16f;
// The rails lie at z = -0.72 and 0.72; the train meshes write that 0.72 out as the wheels' x, so
// both must change together.
constexpr float kGauge = 1.44f;
constexpr float kShedLength = 28.0f;
constexpr int kCarriages = 3;
// The train runs the line in this share of the closing's passage at an even speed.
constexpr float kPavement = 3.0f;

std::vector<platform::MaterialRef> trackMaterials() {
  return {mat("TrackBallast", {0.42f, 0.39f, 0.36f, 1}), mat("TrackSleeper", {0.36f, 0.27f, 0.19f, 1}),
          mat("TrackRail", {0.62f, 0.62f, 0.66f, 1}), mat("TrackPanel", {0.3f, 0.3f, 0.32f, 1})};
}

// Along local x from -reach to +reach; on the road and its pavements the rails lie in a flat
// panel instead of on ballast.
platform::MeshRef trackMesh(float reach, float roadEdge) {
  auto m = std::make_shared<platform::Mesh>("RailwayTrack");
  for (float sign : {-1.0f, 1.0f}) {
    const float from = roadEdge, to = reach;
    const float mid = sign * (from + to) / 2, len = to - from;
    m->add(PrimitiveShape::Box, {mid, 0.05f, 0}, {len, 0.1f, 3.4f}, 0);
    for (float x = from + 0.4f; x < to; x += 0.7f)
      m->add(PrimitiveShape::Box, {sign * x, 0.11f, 0}, {0.24f, 0.08f, 2.5f}, 1);
  }
  m->add(PrimitiveShape::Box, {0, 0.08f, 0}, {2 * roadEdge, 0.03f, 2.6f}, 3);
  for (float z : {-kGauge / 2, kGauge / 2})
    m->add(PrimitiveShape::Box, {0, kRailTop - 0.04f, z}, {2 * reach, 0.09f, 0.09f}, 2);
  return m;
}

// A shed over the track's end, open towards the crossing; `outward` is +1 at the +x end.
platform::MeshRef shedMesh(float outward) {
  auto m = std::make_shared<platform::Mesh>("TrainShed");
  // The origin is the back wall at the track's end and the shed reaches back towards the road: for
  // outward = 1, front is -28 and mid is -14.
  const float back = 0, front = -outward * kShedLength, mid = (back + front) / 2;
  for (float z : {-3.1f, 3.1f}) m->add(PrimitiveShape::Box, {mid, 2.9f, z}, {kShedLength, 5.8f, 0.3f}, 0);
  m->add(PrimitiveShape::Box, {back, 2.9f, 0}, {0.3f, 5.8f, 6.5f}, 0);
  m->add(PrimitiveShape::Wedge, {mid, 6.3f, 0}, {kShedLength + 0.6f, 1.0f, 7.0f}, 1, engine::quatFromEuler({0, 90, 0}));
  // The dark inside and a lintel over the opening.
  m->add(PrimitiveShape::Box, {back - outward * 0.2f, 2.9f, 0}, {0.05f, 5.8f, 6.0f}, 2);
  m->add(PrimitiveShape::Box, {front, 5.5f, 0}, {0.4f, 0.6f, 6.5f}, 1);
  return m;
}

// The collider spans 0.4 m to 4.2 m above the rails. The car is left inactive, so it must be
// activated before it shows.
GameObject& trainCar(engine::Transform& parent, const char* name, platform::MeshRef mesh,
                     std::vector<platform::MaterialRef> materials, float length) {
  GameObject& car = draw(parent, name, std::move(mesh), std::move(materials));
  // Kinematic: the train is moved by its line and shoves aside what stands in its way.
  auto& body = car.addComponent<engine::Rigidbody>();
  body.setKinematic(true);
  car.addComponent<engine::BoxCollider>(Vec3(3.0f, 3.8f, length)).setCenter({0, 2.3f, 0});
  car.setActive(false);
  return car;
}

} // namespace

namespace train_models {

// The cab is at the +z end, from z = 4 to 8 for the 16 m length, and the engine room runs from -7
// to 5, so the two overlap and leave no gap.
platform::MeshRef locomotiveMesh() {
  auto m = std::make_shared<platform::Mesh>("Locomotive");
  const float L = kLocomotiveLength;
  m->add(PrimitiveShape::Box, {0, 0.75f, 0}, {2.6f, 0.5f, L}, 0);                 // underframe
  m->add(PrimitiveShape::Box, {0, 2.2f, -1.0f}, {2.9f, 2.4f, L - 4.0f}, 1);       // engine room
  m->add(PrimitiveShape::Box, {0, 2.4f, L / 2 - 2.0f}, {2.9f, 2.8f, 4.0f}, 1);    // cab
  m->add(PrimitiveShape::Box, {0, 3.95f, L / 2 - 2.0f}, {3.0f, 0.3f, 4.2f}, 2);   // cab roof
  m->add(PrimitiveShape::Box, {0, 3.45f, -1.0f}, {2.5f, 0.3f, L - 4.4f}, 2);      // engine room roof
  m->add(PrimitiveShape::Box, {0, 2.95f, L / 2 + 0.02f}, {2.4f, 0.9f, 0.05f}, 3); // windscreen
  for (float x : {-1.47f, 1.47f}) {
    m->add(PrimitiveShape::Box, {x, 2.95f, L / 2 - 2.0f}, {0.05f, 0.8f, 2.6f}, 3); // cab side windows
    m->add(PrimitiveShape::Box, {x, 1.6f, 0}, {0.05f, 0.35f, L - 0.4f}, 4);        // stripe
  }
  m->add(PrimitiveShape::Box, {0, 1.4f, L / 2 + 0.1f}, {2.9f, 0.4f, 0.2f}, 4); // buffer beam
  for (float x : {-0.8f, 0.8f}) m->add(PrimitiveShape::Sphere, {x, 1.9f, L / 2 + 0.05f}, {0.3f, 0.3f, 0.1f}, 5);
  m->add(PrimitiveShape::Cylinder, {0, 3.8f, -3.0f}, {0.5f, 0.5f, 0.5f}, 2); // exhaust
  // Two groups of four wheels. The cylinders are turned 90 degrees about z to lie along the axle;
  // a centre 0.5 up and a diameter of 1 put their lowest point at y = 0, the rail top.
  for (float z : {-L / 2 + 2.5f, L / 2 - 2.5f})
    for (float dz : {-0.9f, 0.9f})
      for (float x : {-0.72f, 0.72f})
        m->add(PrimitiveShape::Cylinder, {x, 0.5f, z + dz}, {1.0f, 0.12f, 1.0f}, 6, engine::quatFromEuler({0, 0, 90}));
  return m;
}

// Uses the locomotive's slot numbers but has no part in slot 5; its material list must still fill
// that slot to keep the wheels at 6.
platform::MeshRef carriageMesh() {
  auto m = std::make_shared<platform::Mesh>("Carriage");
  const float L = kCarriageLength;
  m->add(PrimitiveShape::Box, {0, 0.75f, 0}, {2.6f, 0.5f, L}, 0);
  m->add(PrimitiveShape::Box, {0, 2.3f, 0}, {2.9f, 2.6f, L - 0.4f}, 1);
  m->add(PrimitiveShape::Box, {0, 3.7f, 0}, {2.7f, 0.3f, L - 0.6f}, 2);
  for (float x : {-1.47f, 1.47f}) {
    for (int w = 0; w < 6; ++w)
      m->add(PrimitiveShape::Box, {x, 2.7f, -L / 2 + 1.6f + 2.15f * static_cast<float>(w)}, {0.05f, 0.8f, 1.5f}, 3);
    m->add(PrimitiveShape::Box, {x, 1.5f, 0}, {0.05f, 0.25f, L - 0.6f}, 4);
  }
  for (float z : {-L / 2 + 2.2f, L / 2 - 2.2f})
    for (float dz : {-0.8f, 0.8f})
      for (float x : {-0.72f, 0.72f})
        m->add(PrimitiveShape::Cylinder, {x, 0.5f, z + dz}, {1.0f, 0.12f, 1.0f}, 6, engine::quatFromEuler({0, 0, 90}));
  return m;
}

} // namespace train_models

CrossingZone& buildRailwayCrossing(engine::Transform* parent, const content::CrossingRecord& record) {
  GameObject& root = GameObject::create("RailwayCrossing_" + record.id, parent);
  root.transform().setPosition({record.position[0], record.position[1], record.position[2]});
  root.transform().setEulerAngles({0, record.roadYaw, 0});
  auto& zone = root.addComponent<CrossingZone>();
  zone.record = record;
  // The train holds at its signal short of the pavement while a vehicle is on the crossing.
  const float trainLength =
      train_models::kLocomotiveLength + kCarriages * (train_models::kCarriageLength + train_models::kCoupling);
  const float lineLength = 2 * record.reach;
  const float roadEdge = record.roadHalfWidth + kPavement;
  // How far the head has run from the line's start when it stops, 4 m before the pavement: with
  // reach 100 and a half width of 4, roadEdge is 7 and holdHead 89.
  const float holdHead = record.reach - roadEdge - 4.0f;
  // The hold is given as a share of the whole passage, from the head entering at one end until the
  // tail leaves at the other: 89 / (200 + 61) is about 0.34. A reach too short for the hold gives
  // 0 instead of a negative share.
  zone.cycle = CrossingCycle(record.timings, std::max(holdHead, 0.0f) / (lineLength + trainLength));

  draw(root.transform(), "Track", trackMesh(record.reach, roadEdge), trackMaterials());
  const std::vector<platform::MaterialRef> shedMats{mat("ShedBrick", {0.55f, 0.3f, 0.24f, 1}),
                                                    mat("ShedRoof", {0.25f, 0.27f, 0.3f, 1}),
                                                    mat("ShedDark", {0.04f, 0.04f, 0.05f, 1})};
  for (float outward : {-1.0f, 1.0f}) {
    GameObject& shed = draw(root.transform(), "TrainShed", shedMesh(outward), shedMats, {outward * record.reach, 0, 0});
    // One solid box fills the shed, its open end included; the kinematic cars are not stopped by
    // it.
    shed.addComponent<engine::BoxCollider>(Vec3(kShedLength, 6.0f, 6.6f)).setCenter({-outward * kShedLength / 2, 3, 0});
  }

  auto& rig = root.addComponent<CrossingRig>();
  rig.zone = zone;
  // The four lists grow together, so the same index in each belongs to the same approach, side -1
  // first.
  for (float side : {-1.0f, 1.0f}) {
    crossing_parts::Approach a = crossing_parts::buildApproach(root.transform(), zone, side, "LEVEL CROSSING");
    rig.booms.push_back(a.boom);
    rig.lamps.push_back(a.lamps);
    zone.trafficHolds.push_back(a.hold);
    zone.barrierWalls.push_back(a.wall);
  }

  // The train lives in the world (it is moved in world space), under the crossing's root.
  const float yaw = record.roadYaw * engine::kDeg2Rad;
  // The root's local +x after the yaw: 90 degrees gives (0, 0, -1). A record at (10, 0, 20) with
  // reach 100 then starts its line at (10, 0.16, 120), at the back wall of the -x shed.
  const Vec3 across{std::cos(yaw), 0, -std::sin(yaw)};
  rig.lineStart = Vec3(record.position[0], record.position[1] + kRailTop, record.position[2]) - across * record.reach;
  rig.lineDirection = across;
  rig.lineLength = lineLength;
  GameObject& train = GameObject::create("Train", &root.transform());
  const std::vector<platform::MaterialRef> locoMats{
      mat("TrainFrame", {0.12f, 0.12f, 0.13f, 1}), mat("LocoBody", {0.78f, 0.16f, 0.12f, 1}),
      mat("TrainRoof", {0.32f, 0.33f, 0.35f, 1}),  mat("TrainGlass", {0.18f, 0.26f, 0.32f, 1}, 0.15f),
      mat("LocoStripe", {0.95f, 0.78f, 0.12f, 1}), mat("TrainHeadlamp", {1.0f, 0.96f, 0.8f, 1}, 1.5f),
      mat("TrainWheel", {0.2f, 0.2f, 0.22f, 1})};
  // Same slot order as locoMats; only body and stripe differ, the rest are the locomotive's own
  // materials.
  std::vector<platform::MaterialRef> carriageMats{
      locoMats[0], mat("CarriageBody", {0.16f, 0.36f, 0.6f, 1}),   locoMats[2],
      locoMats[3], mat("CarriageStripe", {0.92f, 0.92f, 0.9f, 1}), locoMats[5],
      locoMats[6]};
  // Distance from the train's head back to each car's middle: 8 for the locomotive, then 24, 39
  // and 54. After the last carriage it reaches 61, which must equal trainLength or the hold share
  // no longer fits the train.
  float behind = train_models::kLocomotiveLength / 2;
  rig.cars.push_back({trainCar(train.transform(), "Locomotive", train_models::locomotiveMesh(), locoMats,
                               train_models::kLocomotiveLength),
                      behind, train_models::kLocomotiveLength / 2});
  behind += train_models::kLocomotiveLength / 2;
  for (int i = 0; i < kCarriages; ++i) {
    behind += train_models::kCoupling + train_models::kCarriageLength / 2;
    rig.cars.push_back({trainCar(train.transform(), "Carriage", train_models::carriageMesh(), carriageMats,
                                 train_models::kCarriageLength),
                        behind, train_models::kCarriageLength / 2});
    behind += train_models::kCarriageLength / 2;
  }
  return zone;
}

} // namespace scenes
