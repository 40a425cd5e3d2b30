// The player vehicles' models as the career spawns them: a body sized to the vehicle, wheels
// that follow the simulated wheels (roll with speed, steer with the input, drawn with the
// body), lamps that light on the model's lenses, a bus door that slides open at a stop and
// shuts after, and a boat drawn on the water in colours that stand out, with a wake.

#include <cmath>
#include <gtest/gtest.h>
#include <set>

#include "content/json_reader.h"
#include "content/road_network.h"
#include "driving/boat_wake.h"
#include "driving/light_controller.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "route/bus_stop_parking.h"
#include "route/passenger_enter_exit_controller.h"
#include "scenes/prefabs/boat_model.h"
#include "scenes/prefabs/vehicle_models.h"
#include "support/gameplay_fixture.h"

using namespace engine;
namespace vm = scenes::vehicle_models;

namespace {

// One row of the model tests. The name ends up in the gtest name, so it must be unique and made of
// letters and digits.
struct VehicleCase {
  const char* name;
  int level;
  VehicleKind kind;
};

// The order matters: kWheeled further down picks its rows from here by position.
const VehicleCase kCases[] = {{"Bus", 0, VehicleKind::Bus},
                              {"SchoolBus", 2, VehicleKind::SchoolBus},
                              {"Truck", 20, VehicleKind::Truck},
                              {"FireTruck", 5, VehicleKind::FireTruck},
                              {"Boat", 9, VehicleKind::Boat}};

class VehicleModelFixture : public testing_support::GameplaySceneFixture {
protected:
  // The vehicle belongs to the level just opened, so the reference is good until another level is
  // played.
  VehiclePhysics& spawn(int level) {
    play(level);
    VehiclePhysics* v = VehiclePhysics::playerVehicle();
    EXPECT_NE(v, nullptr);
    return *v;
  }
  void startEngine(VehiclePhysics& v) {
    press(actions::kEngine);
    seconds(2);
    ASSERT_TRUE(v.engineRunning());
  }
  // Searches at any depth below the vehicle, so the model need not be a direct child.
  static platform::MeshRenderer& model(VehiclePhysics& v) {
    Transform* t = v.transform().findDeep("Model");
    EXPECT_NE(t, nullptr);
    return *t->gameObject().getComponent<platform::MeshRenderer>();
  }
  // The wheel's pose relative to the body.
  static Quat relative(VehiclePhysics& v, int wheel) {
    // Undoing the body's rotation leaves only the wheel's own turning, so the steer and roll
    // readings do not change when the vehicle itself turns or tilts.
    return glm::inverse(v.transform().rotation()) * v.wheels[static_cast<size_t>(wheel)].visual->rotation();
  }
  // How far the wheel is steered: the sideways lean of its axle (sin of the steer angle).
  static float steer(VehiclePhysics& v, int wheel) { return (relative(v, wheel) * Vec3(1, 0, 0)).z; }
  // The roll of the wheel about its axle, in degrees.
  static float roll(VehiclePhysics& v, int wheel) {
    // Follows the wheel's up direction as it turns in the y-z plane: a roll of 30 degrees gives y
    // 0.87 and z 0.5, which atan2 turns back into 30. The result lies between -180 and 180, so it
    // wraps on each turn. The tests use it on a rear wheel, where no steering mixes in.
    const Vec3 up = relative(v, wheel) * Vec3(0, 1, 0);
    return glm::degrees(std::atan2(up.z, up.y));
  }
};

class VehicleModelTest : public VehicleModelFixture, public testing::WithParamInterface<VehicleCase> {};

TEST_P(VehicleModelTest, TheLevelsVehicleIsAModelOfPartsSizedToTheVehicle) {
  VehiclePhysics& v = spawn(GetParam().level);
  const VehicleDefinition& def = vehicleDefinition(GetParam().kind);
  ASSERT_EQ(v.gameObject().name(), def.name);
  platform::MeshRenderer& body = model(v);
  ASSERT_TRUE(body.mesh());
  const platform::Mesh& mesh = *body.mesh();
  // There must be a material for every slot, since parts and surfaces refer to them by index.
  EXPECT_EQ(body.materials().size(), static_cast<size_t>(vm::SlotCount));
  std::set<platform::PrimitiveShape> shapes;
  std::set<int> slots;
  for (const auto& part : mesh.parts) {
    shapes.insert(part.shape);
    slots.insert(part.materialIndex);
  }
  // A mesh is made of primitive parts and of free surfaces, and either may use a slot, so both are
  // gathered before the windows are looked for.
  for (const auto& s : mesh.surfaces()) slots.insert(s.materialIndex);
  EXPECT_TRUE(shapes.size() > 1 || !mesh.surfaces().empty()) << "not boxes alone";
  EXPECT_TRUE(slots.count(vm::Glass)) << "windows";
  // The set is sorted, so its last element is the highest slot in use; it must still be a valid
  // index into the materials.
  EXPECT_LT(*slots.rbegin(), static_cast<int>(body.materials().size()));
  // As long and wide as the vehicle, mirrors and bumpers allowed for.
  const platform::Bounds b = mesh.bounds();
  // The model may be up to 0.2 m smaller than the definition and up to 1.2 m larger: a length of
  // 10 m allows 9.8 to 11.2.
  EXPECT_GE(b.size.z, def.length - 0.2f);
  EXPECT_LE(b.size.z, def.length + 1.2f);
  EXPECT_GE(b.size.x, def.width - 0.2f);
  EXPECT_LE(b.size.x, def.width + 1.2f);
  if (!def.boat) {
    for (const auto& w : v.wheels) {
      auto* wr = w.visual->gameObject().getComponent<platform::MeshRenderer>();
      ASSERT_NE(wr, nullptr) << w.name;
      // The height of the wheel's mesh is its diameter, hence twice the radius that the simulation
      // uses.
      EXPECT_NEAR(wr->mesh()->bounds().size.y, 2 * def.wheelRadius, 0.05f) << w.name;
    }
    EXPECT_NE(v.transform().find("FrontPlate"), nullptr);
    EXPECT_NE(v.transform().find("RearPlate"), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(CareerVehicles, VehicleModelTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<VehicleCase>& i) { return std::string(i.param.name); });

// The wheeled vehicles: a bus, the truck and the fire truck.
class WheeledModelTest : public VehicleModelFixture, public testing::WithParamInterface<VehicleCase> {};

TEST_P(WheeledModelTest, WheelsFollowThePhysicsRollWithSpeedAndSteerWithTheInput) {
  VehiclePhysics& v = spawn(GetParam().level);
  startEngine(v);
  // Wheels are looked up by position, so the test does not depend on their order in the list.
  const int fl = v.wheelIndex(WheelPosition::FrontLeft), rl = v.wheelIndex(WheelPosition::RearLeft);
  // At rest the wheels keep still.
  const float still = roll(v, rl);
  // This is the control for the rolling check below: without throttle the drawn wheel may turn by
  // no more than half a degree.
  frames(10);
  EXPECT_NEAR(roll(v, rl), still, 0.5f);

  Input::setAxis(actions::kThrottle, 0.7f);
  seconds(3);
  ASSERT_GT(v.speedKmh(), 5.0f);
  // Both the drawn roll and the simulation's own spin are stored, so the test shows that the two
  // move on together.
  const float before = roll(v, rl), spinBefore = v.wheelState(rl).spinDegrees;
  frames(3);
  EXPECT_GT(std::abs(roll(v, rl) - before), 2.0f) << "the wheels roll";
  EXPECT_NE(v.wheelState(rl).spinDegrees, spinBefore);

  float lean[2] = {0, 0};
  const float inputs[2] = {1.0f, -1.0f};
  for (int k = 0; k < 2; ++k) {
    Input::setAxis(actions::kSteer, inputs[k]);
    seconds(1);
    // Read after a full second of steering, which gives the wheels time to turn to the new side.
    lean[k] = steer(v, fl);
    EXPECT_NEAR(steer(v, rl), 0.0f, 0.02f) << "the rear wheels stay straight";
  }
  EXPECT_GT(std::abs(lean[0]), std::sin(glm::radians(5.0f)));
  EXPECT_GT(std::abs(lean[1]), std::sin(glm::radians(5.0f)));
  // The product is negative exactly when the two leans have opposite signs, so the test need not
  // know which sign means left.
  EXPECT_LT(lean[0] * lean[1], 0.0f) << "left and right steer the other way";
  Input::setAxis(actions::kSteer, 0.0f);
  seconds(1);
  // With the input released the wheels must straighten, at least to below half the earlier lean
  // within a second.
  EXPECT_LT(std::abs(steer(v, fl)), std::abs(lean[0]) * 0.5f);

  // Every drawn wheel is the simulated wheel, moved with the body as the body is drawn.
  for (int i = 0; i < v.wheelCount(); ++i) {
    const WheelState& s = v.wheelState(i);
    Transform& t = *v.wheels[static_cast<size_t>(i)].visual;
    EXPECT_LT(glm::length(t.position() - s.position), 1e-3f);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // 0.9999 allows about 1.6 degrees between the two.
    EXPECT_GT(std::abs(glm::dot(t.rotation(), s.rotation)), 0.9999f);
    // The offset is where the body is drawn as against where it is simulated. It may be null, and
    // then the wheel has to be drawn at its simulated position.
    const Mat4* off = v.transform().drawnOffset();
    const Vec3 want = off ? Vec3(*off * glm::vec4(s.position, 1)) : s.position;
    const Mat4 drawn = t.gameObject().getComponent<platform::MeshRenderer>()->drawnMatrix();
    // The fourth column of the matrix holds the position at which the wheel is drawn.
    EXPECT_LT(glm::length(Vec3(drawn[3]) - want), 1e-3f);
  }
  Input::setAxis(actions::kThrottle, 0.0f);
}

TEST_P(WheeledModelTest, LampsSitOnTheModelsLensesAndLightWithTheLightController) {
  VehiclePhysics& v = spawn(GetParam().level);
  auto* lights = v.getComponent<LightController>();
  ASSERT_NE(lights, nullptr);
  const platform::Mesh& mesh = *model(v).mesh();
  // Looks for a lens part that lies within 8 cm of the lamp and is at least as large as it on both
  // sides of its face.
  auto onALens = [&](const GameObject& lamp) {
    const Vec3 at = lamp.transform().localPosition();
    const Vec3 size = lamp.getComponent<platform::MeshRenderer>()->mesh()->bounds().size;
    for (const auto& part : mesh.parts) {
      const bool lens =
          part.materialIndex == vm::Lens || part.materialIndex == vm::RedLens || part.materialIndex == vm::AmberLens;
      // It covers the lamp's face (the lamp's two larger sides).
      const int thin = size.x < size.y ? (size.x < size.z ? 0 : 2) : (size.y < size.z ? 1 : 2);
      // The axis in thin is the lamp's smallest side and is left out of the comparison: a lamp of
      // 0.3 by 0.2 by 0.05 is thin along z, so only its width and height have to fit the lens.
      bool covers = true;
      for (int a = 0; a < 3; ++a) covers &= a == thin || part.size[a] >= size[a];
      if (lens && covers && glm::length(part.position - at) < 0.08f) return true;
    }
    return false;
  };
  for (const auto* list : {&lights->leftInd, &lights->rightInd, &lights->BrakeLights, &lights->ReverseLights})
    for (const auto& lamp : *list) EXPECT_TRUE(onALens(*lamp)) << lamp->name();
  int headlights = 0;
  for (const auto& lamp : lights->frontLights) {
    // The front list holds beams as well as lamps. A beam carries a Light and has no lens to sit
    // on, so it is skipped and does not count towards the two headlights.
    if (lamp->getComponent<platform::Light>()) continue; // the beam on the road ahead
    EXPECT_TRUE(onALens(*lamp)) << lamp->name();
    EXPECT_FALSE(lamp->activeSelf());
    ++headlights;
  }
  EXPECT_EQ(headlights, 2);
  lights->frontLightsToggle();
  // The beams are included here: one toggle has to switch on the whole front list.
  for (const auto& lamp : lights->frontLights) EXPECT_TRUE(lamp->activeSelf()) << lamp->name();
  lights->leftIndOn();
  bool blinked = false;
  // The indicator may start in its dark phase, so up to 60 frames are allowed for the first flash.
  for (int i = 0; i < 60 && !blinked; ++i) {
    frames(1);
    blinked = lights->leftInd.front()->activeSelf();
  }
  EXPECT_TRUE(blinked);
}

// Rows 0, 2 and 3 are the bus, the truck and the fire truck. The table they are copied from stands
// earlier in this file, so it is already filled at this point.
const VehicleCase kWheeled[] = {kCases[0], kCases[2], kCases[3]};
INSTANTIATE_TEST_SUITE_P(CareerVehicles, WheeledModelTest, testing::ValuesIn(kWheeled),
                         [](const testing::TestParamInfo<VehicleCase>& i) { return std::string(i.param.name); });

TEST_F(VehicleModelFixture, TheBusDoorSlidesOpenInItsDoorwayAtAStopAndShutsAfter) {
  VehiclePhysics& bus = spawn(0);
  auto* seats = bus.getComponent<PassengerEnterExitController>();
  ASSERT_NE(seats, nullptr);
  ASSERT_TRUE(seats->DoorAnimator);
  Transform& door = seats->DoorAnimator->transform();
  // The local position is kept because the stop may move the bus; relative to the body, only the
  // door's own sliding changes it.
  const Vec3 closed = door.localPosition();
  // The panel closes the model's doorway on the kerb side.
  bool inDoorway = false;
  // The doorway is found as an interior part of the model within 5 cm of the door along the body
  // and 10 cm across it.
  for (const auto& part : model(bus).mesh()->parts)
    inDoorway |= part.materialIndex == vm::Interior && std::abs(part.position.z - closed.z) < 0.05f &&
                 std::abs(part.position.x - closed.x) < 0.1f;
  EXPECT_TRUE(inDoorway);

  BusStopParking* stop = findObjectsOfType<BusStopParking>().front();
  // The stop is started by hand with the bus's collider, and the bus stays kinematic until it has
  // been served.
  stop->onTriggerEnter(*bus.gameObject().getComponentInChildren<BoxCollider>());
  float widest = 0;
  for (int i = 0; i < 3000 && bus.rigidbody()->isKinematic(); ++i) {
    frames(1);
    // The door slides towards smaller z. The largest opening is remembered, since the door may be
    // closing again by the time the bus is given back.
    widest = std::max(widest, closed.z - door.localPosition().z);
  }
  ASSERT_FALSE(bus.rigidbody()->isKinematic()) << "the stop gave the bus back";
  EXPECT_GT(widest, 0.9f) << "the door slid back along the side";
  // A further second lets the door finish its movement before it is compared with the closed
  // position.
  seconds(1);
  EXPECT_LT(glm::length(door.localPosition() - closed), 0.02f) << "and shut";
}

TEST_F(VehicleModelFixture, TheBoatFloatsOnTheWaterInContrastingColoursWithAWakeWhenMoving) {
  VehiclePhysics& boat = spawn(9);
  ASSERT_TRUE(boat.isBoat);
  platform::MeshRenderer& hull = model(boat);
  // A white line round the painted hull, and paint far from the water's blue.
  bool whiteLine = false;
  // Only free surfaces are searched, so the line must be part of the shaped hull and not a
  // primitive laid on it.
  for (const auto& s : hull.mesh()->surfaces()) whiteLine |= s.materialIndex == vm::White;
  EXPECT_TRUE(whiteLine);
  const platform::Color paint = hull.materials()[vm::Paint]->color;
  const auto water = platform::Materials::find("HarbourWater");
  ASSERT_TRUE(water);
  // The contrast is the sum of the differences in red, green and blue, with alpha left out. Paint
  // of (0.8, 0.2, 0.1) on water of (0.1, 0.3, 0.5) would give 0.7 + 0.1 + 0.4 = 1.2, twice what is
  // asked for.
  const Vec3 d = Vec3(paint) - Vec3(water->color);
  EXPECT_GT(std::abs(d.x) + std::abs(d.y) + std::abs(d.z), 0.6f);
  // Drawn with its waterline at the surface.
  const float surface = content::loadRoadNetwork(content::contentPath("world/roads.json")).waterLevel;
  // boatWaterline gives the height of the line within the model, so the model's own height is
  // added to compare it with the water level from the road file.
  const float waterline = hull.transform().position().y + vm::boatWaterline(vehicleDefinition(VehicleKind::Boat));
  EXPECT_GT(waterline, surface - 0.1f);

  auto* wake = boat.gameObject().getComponentInChildren<BoatWake>();
  ASSERT_NE(wake, nullptr);
  ASSERT_TRUE(wake->trail && wake->spray);
  // The two halves of the wake rest differently: the trail's object is switched off, while the
  // spray stays and merely emits nothing.
  EXPECT_FALSE(wake->trail->gameObject().activeSelf()) << "no wake at rest";
  EXPECT_EQ(wake->spray->emissionRate, 0.0f);
  startEngine(boat);
  Input::setAxis(actions::kThrottle, 1.0f);
  // Four seconds give the boat time to pick up speed and the spray time to build up particles,
  // which are counted below.
  seconds(4);
  ASSERT_GT(boat.speedKmh(), 5.0f);
  EXPECT_TRUE(wake->trail->gameObject().activeSelf());
  // The trail is stretched along z as the boat moves, so a scale above 1 shows more than its being
  // switched on.
  EXPECT_GT(wake->trail->localScale().z, 1.0f);
  EXPECT_GT(wake->spray->emissionRate, 0.0f);
  EXPECT_GT(wake->spray->particleCount(), 0);
  Input::setAxis(actions::kThrottle, 0.0f);
}

} // namespace
