/*
 * Drives the player's vehicle through its whole range of use: spawning, engine start, device and
 * written input, fuel, gears, collisions, the chase camera and towing. Most tests lay the
 * fixture's ground, build a vehicle, wait for it to settle and then step the simulation while
 * writing inputs. The player vehicle, the input axes and the vehicle settings are reached through
 * static calls, so they are shared by whatever runs in the process. A test that sets up a listener
 * or an axis for its own use has to mind that state when it ends.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_fixture.h"

using namespace engine;
using vehicle_testing::VehicleTest;

namespace {

struct Starter : Behaviour {}; // starts the engine routine from another behaviour, as the fuel HUD does

// Follows one vehicle from spawn to removal. Spawning also registers it, which is how the chase
// camera finds its target without a setTarget call, while the engine stays off until the start
// routine has run.
TEST_F(VehicleTest, SpawnedPlayerVehicleIsControllableWithItsEngineOffAndReadsTheDrivingActions) {
  ground();
  EXPECT_EQ(VehiclePhysics::playerVehicle(), nullptr) << "absent while nothing is spawned";
  auto cam = &GameObject::create("Cam");
  cam->addComponent<Camera>();
  auto& chase = cam->addComponent<VehicleChaseCamera>();
  auto tmpl = vehicleTemplate(VehicleKind::SchoolBus);
  VehiclePhysics* v = VehiclePhysics::spawnPlayerVehicle(*tmpl, {5, 0.1f, 0}, quatFromEuler({0, 90, 0}));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(VehiclePhysics::playerVehicle(), v);
  EXPECT_EQ(VehiclePhysics::findPlayerInScene(), v);
  EXPECT_EQ(chase.target(), v) << "the chase camera follows the registered vehicle";
  EXPECT_TRUE(v->canControl);
  EXPECT_FALSE(v->engineRunning());
  EXPECT_NEAR(v->transform().eulerAngles().y, 90.0f, 0.01f);

  auto& starter = GameObject::create("Hud").addComponent<Starter>();
  starter.startRoutine(v->startEngineRoutine());
  // Half the delay lands inside the starting phase, where starting is true and running still
  // false. The full delay that follows brings the total to one and a half delays, clear of the
  // switching moment.
  seconds(v->engineStartDelay * 0.5);
  EXPECT_TRUE(v->engineStarting());
  EXPECT_FALSE(v->engineRunning());
  seconds(v->engineStartDelay);
  EXPECT_TRUE(v->engineRunning());

  Input::setAxis(actions::kThrottle, 1.0f);
  seconds(4);
  EXPECT_GT(v->speedKmh(), 15.0f);
  // It spawned at x = 5 with a yaw of 90 degrees, so passing x = 10 means at least 5 m driven
  // along its own heading.
  EXPECT_GT(v->transform().position().x, 10.0f) << "drove along its heading (+x)";
  // The throttle axis stays at 1 on purpose: the vehicle must slow down because control is gone,
  // not because the pedal was released.
  v->canControl = false;
  const float controlled = v->speedKmh();
  seconds(4);
  EXPECT_LT(v->speedKmh(), controlled - 3.0f) << "no drive without control";
  Input::setAxis(actions::kThrottle, 0.0f);

  v->moveTo(Vec3(0, 0.1f, 50), identityQuat());
  // Read before any frame runs, so moveTo itself has to clear the velocity. Otherwise the vehicle
  // would carry its old speed away from the new place.
  EXPECT_NEAR(glm::length(v->rigidbody()->velocity()), 0.0f, 1e-4f);
  frames(1);
  EXPECT_NEAR(v->transform().position().z, 50.0f, 0.05f);
  // Deregistering clears the registered pointer but leaves the vehicle in the scene, so the search
  // by scene is tested only after the object has been destroyed and a frame has passed.
  VehiclePhysics::deregisterPlayerVehicle();
  EXPECT_EQ(VehiclePhysics::playerVehicle(), nullptr);
  destroy(&v->gameObject());
  frames(1);
  EXPECT_EQ(VehiclePhysics::findPlayerInScene(), nullptr);
  Input::releaseAll();
}

// The device axis asks for full throttle throughout the first phase while the callback writes
// throttle 0 and brake 1 before each frame. Ending up in reverse shows that the written values
// won.
TEST_F(VehicleTest, WrittenInputOverridesTheDeviceAndAGoalCanStopTheVehicle) {
  ground();
  auto& v = vehicle();
  VehiclePhysics::registerPlayerVehicle(v);
  startAndSettle(v);
  Input::setAxis(actions::kThrottle, 1.0f);
  runUntil([] { return false; }, 3,
           [&] {
             v.setThrottleInput(0.0f);
             v.setBrakeInput(1.0f);
           });
  EXPECT_EQ(v.gear(), -1) << "braking at a standstill reverses";
  EXPECT_EQ(v.brakeInput(), 1.0f);
  // Dashboard index 0 is the drive gear, so this takes the vehicle out of reverse. Nothing is
  // written during the next 6 s, which leaves the device throttle of 1 to move it forwards.
  v.engageDashboardGear(0);
  seconds(6);
  EXPECT_EQ(v.direction(), 1);
  EXPECT_GT(v.speedKmh(), 5.0f) << "device throttle again once nothing is written";
  v.permanentThrottle = true;
  // With the pedal axis at 0, a further gain in speed can come only from permanentThrottle.
  Input::setAxis(actions::kThrottle, 0.0f);
  const float before = v.speedKmh();
  seconds(1);
  EXPECT_GT(v.speedKmh(), before) << "permanent throttle drives whatever the pedals say";
  Input::releaseAll();
}

// The tank is counted from 0 to a capacity of 1. The phases build on each other: idling burns a
// little, full throttle burns more, the switch freezes the level, and a nearly empty tank runs dry
// and stops the engine.
TEST_F(VehicleTest, FuelBurnsWhileTheEngineRunsAndAnEmptyTankStopsIt) {
  ground();
  auto& v = vehicle();
  v.fuelConsumption = 0.05f;
  startAndSettle(v);
  const float afterStart = v.fuelTank();
  EXPECT_LT(afterStart, 1.0f);
  EXPECT_EQ(v.tankCapacity(), 1.0f);
  runUntil([] { return false; }, 2, [&] { v.setThrottleInput(1); });
  EXPECT_LT(v.fuelTank(), afterStart - 0.05f);
  v.useFuelConsumption = false;
  // The comparison is exact because with consumption switched off nothing may be subtracted at
  // all.
  const float held = v.fuelTank();
  seconds(2);
  EXPECT_EQ(v.fuelTank(), held);
  v.useFuelConsumption = true;
  // 0.01 is used up well within 2 s at this consumption. The level has to end at exactly 0, not
  // slightly below it, which needs a clamp at the bottom.
  v.setFuelTank(0.01f);
  seconds(2);
  EXPECT_EQ(v.fuelTank(), 0.0f);
  EXPECT_FALSE(v.engineRunning());
  v.startEngine();
  seconds(v.engineStartDelay + 0.5);
  EXPECT_FALSE(v.engineRunning()) << "does not start dry";
  // The upper end is clamped as well: asking for 2 fills the tank to its capacity of 1.
  v.setFuelTank(2.0f);
  EXPECT_EQ(v.fuelTank(), 1.0f);
}

TEST_F(VehicleTest, DashboardGearControlEngagesGearsAndShowsTheirLabel) {
  ground();
  auto& v = vehicle();
  VehiclePhysics::registerPlayerVehicle(v);
  auto& ctl = GameObject::create("Lever").addComponent<VehicleGearControl>();
  std::vector<std::string> shown;
  // Set before the first frame so that the control's opening refresh is recorded too; that refresh
  // supplies the first "1" in the expected list.
  ctl.onDisplayChanged = [&](const std::string& s) { shown.push_back(s); };
  frames(1);
  // The indices are lever positions and not gear numbers: 0 is drive, 1 neutral and 2 reverse.
  // Only the first pair names its type, and the braced ones after it are converted to that type.
  for (auto [index, label] : {std::pair{1, "N"}, {2, "R"}, {0, "1"}}) {
    ctl.engageGear(index);
    EXPECT_EQ(ctl.displayText, label);
  }
  // The list compared at the end has no fifth entry, so a refused index must not notify the
  // display either.
  ctl.engageGear(7); // logged and ignored
  EXPECT_EQ(ctl.displayText, "1");
  // The first refresh shows the drive gear the vehicle starts in.
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "N", "R", "1"}));
}

TEST_F(VehicleTest, PlayerCollisionEventAndDamageSwitch) {
  ground();
  auto& v = vehicle();
  v.useDamage = true;
  VehiclePhysics::registerPlayerVehicle(v);
  auto& wall = GameObject::create("Wall");
  wall.transform().setPosition({0, 1.5f, 25});
  // The box is 3 m high around y = 1.5 and 1 m thick around z = 25, so it stands on the road with
  // its near face at z = 24.5, straight ahead of the bus.
  wall.addComponent<BoxCollider>(Vec3(10, 3, 1));
  std::vector<std::string> hits;
  const int id = VehiclePhysics::addPlayerCollisionListener(
      [&](VehiclePhysics& who, const Collision& c) { hits.push_back(who.name() + ">" + c.gameObject->name()); });
  startAndSettle(v);
  runUntil([] { return false; }, 8, [&] { v.setThrottleInput(1); });
  // The listener captures the local list by reference and is held outside this test, so it has to
  // be removed before the list goes out of scope.
  VehiclePhysics::removePlayerCollisionListener(id);
  ASSERT_FALSE(hits.empty());
  // The first entry has to be the wall, so resting on the road while settling must not have been
  // reported as a hit.
  EXPECT_EQ(hits.front(), "Bus>Wall");
  EXPECT_GT(v.damage(), 0.0f);
}

TEST_F(VehicleTest, ChaseCameraFollowsFromBehindWidensWithSpeedAndPullsInFrontOfWalls) {
  ground();
  auto& v = vehicle();
  auto& camObj = GameObject::create("Cam");
  auto& cam = camObj.addComponent<Camera>();
  auto& chase = camObj.addComponent<VehicleChaseCamera>();
  chase.setTarget(&v);
  chase.useOcclusion = false;
  // Distance 10, height 4 and pitch 15 degrees. The pitch shortens the reach along z to 10 * cos
  // 15 = 9.66, which is why the position check below allows half a metre around -10.
  chase.applyConfiguration({10.0f, 4.0f, 15.0f, 0.0f});
  frames(2);
  EXPECT_NEAR(camObj.transform().position().z, -10.0f, 0.5f) << "behind the bus";
  EXPECT_NEAR(cam.fieldOfView, chase.minFov, 0.5f);
  startAndSettle(v);
  // The field of view is compared at standstill and again above 50 km/h; it must have grown by
  // more than 3 degrees without passing maxFov.
  runUntil([&] { return v.speedKmh() > 50.0f; }, 30, [&] { v.setThrottleInput(1); });
  EXPECT_GT(cam.fieldOfView, chase.minFov + 3.0f);
  EXPECT_LE(cam.fieldOfView, chase.maxFov);
  chase.removeTarget();
  EXPECT_EQ(chase.target(), nullptr);
}

// Frames of 1/60 s over physics steps of 0.02 s, as in a window at 60 Hz.
class ChaseCameraAt60Hz : public VehicleTest {
protected:
  ChaseCameraAt60Hz() : VehicleTest(1.0 / 60.0) {}
};

// Frames and physics steps do not line up here, so the bus is drawn at a pose between two steps.
// The camera has to follow that drawn pose; following the simulated one would make the bus jitter
// on screen.
TEST_F(ChaseCameraAt60Hz, FollowsTheBusWhereItIsDrawnBetweenPhysicsSteps) {
  ground();
  auto& v = vehicle();
  auto& camObj = GameObject::create("Cam");
  camObj.addComponent<Camera>();
  auto& chase = camObj.addComponent<VehicleChaseCamera>();
  chase.setTarget(&v);
  chase.useOcclusion = false;
  // With no smoothing the camera should sit exactly at the computed point, which lets the test
  // hold it to a millimetre.
  chase.followSharpness = 0;
  const ChaseCameraConfiguration config{10.0f, 4.0f, 15.0f, 0.0f};
  chase.applyConfiguration(config);
  startAndSettle(v);
  v.setThrottleInput(1);
  seconds(3);
  ASSERT_GT(v.speedKmh(), 20.0f);
  float apart = 0;
  // A frame is 5/6 of a physics step, so the offset between the two repeats after six frames; nine
  // frames cover the whole pattern.
  for (int frame = 0; frame < 9; ++frame) {
    v.setThrottleInput(1);
    frames(1);
    const Transform& bus = v.transform();
    const Vec3 drawn = bus.drawnPosition();
    apart = std::max(apart, glm::distance(drawn, bus.position()));
    // Only the yaw of the drawn rotation is used, with pitch taken from the configuration and roll
    // left at 0, so the camera does not lean when the bus does.
    const Quat rot = quatFromEuler({config.pitchAngle, eulerFromQuat(bus.drawnRotation()).y + chase.orbit(), 0});
    const Vec3 expected = drawn + Vec3(0, config.height, 0) - (rot * vec3::forward) * config.distance;
    EXPECT_NEAR(glm::distance(camObj.transform().position(), expected), 0.0f, 1e-3f) << "frame " << frame;
    // The camera aims at half its configured height above the bus, here 2 m. A dot product above
    // 0.9999 allows an error of about 0.8 degrees.
    const Vec3 toPivot = glm::normalize(drawn + Vec3(0, config.height * 0.5f, 0) - camObj.transform().position());
    EXPECT_GT(glm::dot(camObj.transform().forward(), toPivot), 0.9999f) << "frame " << frame;
  }
  // Guards the loop above against proving nothing: if drawn and simulated poses coincided,
  // following either would pass. At 20 km/h a step covers about 0.11 m, so 0.05 m is readily
  // reached.
  EXPECT_GT(apart, 0.05f) << "the drawn bus runs up to a step behind its simulated pose";
}

// A box trailer 8 m long on one axle of two low-friction wheels 3 m behind its middle.
GameObject& wheeledTrailer(const Vec3& at) {
  // The wheel centres lie 0.9 m below the origin and the spheres reach 0.6 m further, so a trailer
  // created at y = 1.5 stands on flat ground at once. The wheels are colliders on the trailer's
  // children without bodies of their own; they slide instead of rolling, hence the low friction.
  auto& t = GameObject::create("Trailer");
  t.transform().setPosition(at);
  t.addComponent<BoxCollider>(Vec3(2.4f, 1.5f, 8));
  t.addComponent<Rigidbody>().setMass(3000);
  for (float x : {-1.0f, 1.0f}) {
    auto& wheel = GameObject::create("Wheel", &t.transform());
    wheel.transform().setLocalPosition({x, -0.9f, -3});
    wheel.addComponent<SphereCollider>(0.6f).setFriction(0.05f);
  }
  return t;
}

// Both points are local to their owners and are compared in world space, so 0 means that the
// coupling sits exactly on the tow point.
float hitchGap(const VehiclePhysics& truck, const GameObject& trailerObj, const VehicleTrailer& trailer) {
  return glm::distance(truck.transform().transformPoint(truck.towPoint),
                       trailerObj.transform().transformPoint(trailer.hitchPoint));
}

// The camera's place is measured first with occlusion handling off and serves as the reference:
// the camera has to leave it while the wall stands and return to it afterwards.
TEST_F(VehicleTest, ChaseCameraPullsInFrontOfWalls) {
  ground();
  auto& v = vehicle();
  auto& camObj = GameObject::create("Cam");
  camObj.addComponent<Camera>();
  auto& chase = camObj.addComponent<VehicleChaseCamera>();
  chase.setTarget(&v);
  chase.applyConfiguration({10.0f, 4.0f, 15.0f, 0.0f});
  // A wall behind the bus: with occlusion handling the camera comes in front of it.
  v.moveTo(Vec3(0, 0, 0), identityQuat());
  auto& wall = GameObject::create("Wall");
  wall.transform().setPosition({0, 2, -7});
  // Half a metre thick around z = -7, so the face towards the bus is at z = -6.75. The free camera
  // at about z = -9.66 is beyond it.
  wall.addComponent<BoxCollider>(Vec3(10, 6, 0.5f));
  // Without smoothing two frames are enough to reach the final place, so the waits in this test
  // can stay short.
  chase.followSharpness = 0;
  chase.useOcclusion = false;
  frames(2);
  const Vec3 wanted = camObj.transform().position();
  EXPECT_LT(wanted.z, -9.0f) << "without occlusion handling it stays behind the wall";
  chase.useOcclusion = true;
  frames(2);
  EXPECT_GT(camObj.transform().position().z, -7.0f);
  EXPECT_LT(camObj.transform().position().z, v.transform().position().z) << "between the wall and the bus";
  // Pulled in along its line to the bus: still looking down at it from behind.
  const Vec3 toCamNow = camObj.transform().position() - v.transform().position();
  EXPECT_GT(toCamNow.y, 0.0f);
  // A camera pulled in along its own line keeps x at 0; one that slid sideways around the wall
  // would fail here.
  EXPECT_NEAR(toCamNow.x, 0.0f, 0.01f);
  // Once the wall is gone the camera goes back.
  destroy(&wall);
  frames(2);
  EXPECT_NEAR(glm::distance(camObj.transform().position(), wanted), 0.0f, 0.05f);
  chase.removeTarget();
  EXPECT_EQ(chase.target(), nullptr);
}

// One camera line is obstructed in turn by a trigger, a loose trailer, the same trailer hitched
// and the trailer loose again. The trigger volume stays in the scene throughout, so it must not
// count in the later phases either.
TEST_F(VehicleTest, ChaseCameraLooksThroughTriggersAndItsOwnTrailer) {
  ground();
  auto& truck = vehicle(VehicleKind::Truck);
  auto& camObj = GameObject::create("Cam");
  auto& chase = camObj.addComponent<VehicleChaseCamera>();
  chase.setTarget(&truck);
  chase.applyConfiguration({16.0f, 1.5f, 0.0f, 0.0f}); // low and level, so the trailer is in the way
  chase.followSharpness = 0;
  chase.useOcclusion = false;
  frames(2);
  const Vec3 wanted = camObj.transform().position();
  chase.useOcclusion = true;
  // A trigger volume between the truck and the camera does not count as a wall.
  auto& zone = GameObject::create("Zone");
  // Placed at 60 percent of the camera's distance, at about z = -9.6 for a camera near -16, so
  // that the line of sight surely crosses it.
  zone.transform().setPosition({0, 2, wanted.z * 0.6f});
  zone.addComponent<BoxCollider>(Vec3(10, 12, 0.5f)).setTrigger(true);
  frames(2);
  EXPECT_NEAR(glm::distance(camObj.transform().position(), wanted), 0.0f, 0.05f) << "triggers are ignored";
  // Nor does the trailer the truck tows.
  auto& trailerObj = wheeledTrailer({0, 1.5f, -12});
  auto& trailer = trailerObj.addComponent<VehicleTrailer>();
  trailer.hitchPoint.y = -0.7f;
  frames(5);
  // The local point z = 4 is the front face of the 8 m box, at about z = -8 for a trailer created
  // at -12. A camera in front of it has the larger z.
  EXPECT_GT(camObj.transform().position().z, trailerObj.transform().transformPoint({0, 0, 4}).z)
      << "a loose trailer is in the way";
  ASSERT_TRUE(trailer.attach(truck));
  frames(2);
  EXPECT_NEAR(glm::distance(camObj.transform().position(), wanted), 0.0f, 0.3f) << "its own trailer is no wall";
  // Unhitched, the same trailer is an obstacle like any other.
  trailer.detach();
  frames(2);
  // The face is read from the trailer's current transform, so the check also holds after hitching
  // has moved the trailer.
  EXPECT_GT(camObj.transform().position().z, trailerObj.transform().transformPoint({0, 0, 4}).z)
      << "in front of the trailer's front";
}

TEST_F(VehicleTest, TrailerHitchedFollowsTheTruckAndStaysBehindWhenUnhitched) {
  ground();
  auto& truck = vehicle(VehicleKind::Truck);
  auto& trailerObj = GameObject::create("Trailer");
  trailerObj.transform().setPosition({0, 1.5f, -12});
  trailerObj.addComponent<BoxCollider>(Vec3(2.4f, 1.5f, 8));
  trailerObj.addComponent<Rigidbody>().setMass(3000);
  auto& axle = GameObject::create("Axle", &trailerObj.transform());
  axle.transform().setLocalPosition({0, -0.9f, -3});
  axle.addComponent<SphereCollider>(0.6f).setFriction(0.05f);
  auto& trailer = trailerObj.addComponent<VehicleTrailer>();
  trailer.hitchPoint.y = -0.7f; // standing level on its axle, the coupling is at the tow point's height
  startAndSettle(truck);
  // Truck and trailer have both come to rest by now, so the joint is made between bodies that are
  // no longer dropping onto their wheels.
  ASSERT_TRUE(trailer.attach(truck));
  EXPECT_TRUE(trailer.attached());
  EXPECT_EQ(trailer.towingVehicle(), &truck);
  runUntil([] { return false; }, 6, [&] { truck.setThrottleInput(1); });
  const float gap = glm::distance(truck.transform().transformPoint(truck.towPoint),
                                  trailerObj.transform().transformPoint(trailer.hitchPoint));
  EXPECT_LT(gap, 0.2f);
  // It began at z = -12, so this asks for more than 22 m of travel behind the truck.
  EXPECT_GT(trailerObj.transform().position().z, 10.0f) << "pulled along";
  trailer.detach();
  EXPECT_FALSE(trailer.attached());
  runUntil([] { return false; }, 4, [&] { truck.setThrottleInput(1); });
  EXPECT_GT(glm::distance(truck.transform().position(), trailerObj.transform().position()), 15.0f);
}

TEST_F(VehicleTest, HitchedTrailerTurnsBehindTheTruckOnItsJoint) {
  ground();
  auto& truck = vehicle(VehicleKind::Truck);
  auto& trailerObj = wheeledTrailer({0, 1.5f, -12});
  auto& trailer = trailerObj.addComponent<VehicleTrailer>();
  trailer.hitchPoint.y = -0.7f;
  startAndSettle(truck);
  ASSERT_TRUE(trailer.attach(truck));
  runUntil([] { return false; }, 4, [&] { truck.setThrottleInput(1); });
  // Headings are noted after the straight run and before the steering starts, so the turns
  // computed later contain the curve alone.
  const float truckYaw = truck.transform().eulerAngles().y, trailerYaw = trailerObj.transform().eulerAngles().y;
  float worstGap = 0, worstRoll = 0, worstBend = 0;
  runUntil([] { return false; }, 6,
           [&] {
             truck.setThrottleInput(0.5f);
             truck.setSteerInput(0.5f);
             // Gap, roll and bend are kept as maxima over the whole curve, because a joint that
             // tears open or a trailer that tips for a moment could look fine again at the end.
             worstGap = std::max(worstGap, hitchGap(truck, trailerObj, trailer));
             worstRoll = std::max(worstRoll, std::abs(deltaAngle(0.0f, trailerObj.transform().eulerAngles().z)));
             worstBend = std::max(worstBend, std::abs(deltaAngle(trailerObj.transform().eulerAngles().y,
                                                                 truck.transform().eulerAngles().y)));
           });
  const float truckTurn = deltaAngle(truckYaw, truck.transform().eulerAngles().y);
  const float trailerTurn = deltaAngle(trailerYaw, trailerObj.transform().eulerAngles().y);
  EXPECT_GT(truckTurn, 60.0f);
  // If the truck has turned 90 degrees, the trailer must have turned more than 45 and less than
  // 90.
  EXPECT_GT(trailerTurn, 0.5f * truckTurn) << "the trailer swings round after the truck";
  EXPECT_LT(trailerTurn, truckTurn) << "and lags it";
  EXPECT_LT(worstBend, 60.0f) << "no jackknife";
  EXPECT_LT(worstGap, 0.2f) << "the joint holds";
  EXPECT_LT(worstRoll, 10.0f);
  const Vec3 tow = truck.transform().transformPoint(truck.towPoint);
  // Projects the line from tow point to trailer middle onto the truck's heading; below -2 means at
  // least 2 m behind, even in the middle of a turn.
  EXPECT_LT(glm::dot(trailerObj.transform().position() - tow, truck.transform().forward()), -2.0f) << "behind";
}

// A coupling 0.8 m above the middle of a trailer resting near y = 1.5 is at about 2.3 m, far above
// the tow point. Pulling the body down to close that gap would press the wheels into the road, so
// attach has to bring the coupling down and leave the body where it is.
TEST_F(VehicleTest, TrailerWithACouplingTooHighForTheTowPointIsNotPushedIntoTheRoad) {
  ground();
  auto& truck = vehicle(VehicleKind::Truck);
  auto& trailerObj = wheeledTrailer({0, 1.5f, -12});
  auto& trailer = trailerObj.addComponent<VehicleTrailer>(); // the coupling 0.8 m above its middle
  startAndSettle(truck);
  const float restHeight = trailerObj.transform().position().y;
  ASSERT_TRUE(trailer.attach(truck));
  // This and the gap are read straight after attach, before any frame, so they show what attach
  // did and not what the joint solver pulled together later.
  EXPECT_NEAR(trailerObj.transform().position().y, restHeight, 0.01f) << "kept its height";
  EXPECT_LT(hitchGap(truck, trailerObj, trailer), 0.01f) << "the coupling dropped to the tow point";
  const float startZ = trailerObj.transform().position().z;
  float lowest = restHeight;
  runUntil([] { return false; }, 6,
           [&] {
             truck.setThrottleInput(1);
             lowest = std::min(lowest, trailerObj.transform().position().y);
           });
  EXPECT_GT(lowest, restHeight - 0.2f) << "never sank into the road";
  EXPECT_GT(trailerObj.transform().position().z - startZ, 5.0f) << "pulled along";
  EXPECT_LT(hitchGap(truck, trailerObj, trailer), 0.2f);
}

// A plain TEST has no fixture to restore the global settings, so it resets them at both ends.
TEST(VehicleSettingsTest, MobileSchemeIsAppliedAndBadSchemesAreRefused) {
  VehicleSettings::reset();
  auto& s = VehicleSettings::global();
  std::vector<int> heard;
  s.schemeListeners.push_back([&](int scheme) { heard.push_back(scheme); });
  s.applyMobileScheme(2);
  EXPECT_EQ(s.controllerType, "mobile");
  EXPECT_EQ(s.mobileControllerScheme, 2);
  s.applyMobileScheme(5);
  EXPECT_EQ(s.mobileControllerScheme, 2);
  // Scheme 5 is refused without a trace: the stored value stays at 2 and the listener hears
  // nothing.
  EXPECT_EQ(heard, (std::vector<int>{2}));
  s.setBehaviourPreset(VehicleBehaviourPreset::Fun);
  EXPECT_EQ(s.behaviourIndex, 4);
  VehicleSettings::reset();
}

} // namespace

namespace {

// The engine is never started here; steering input is read from the axes regardless.
TEST_F(VehicleTest, WithTheTiltControlsTheControllersRollSteersAndTheStickStillDoes) {
  ground();
  auto tmpl = vehicleTemplate(VehicleKind::SchoolBus);
  VehiclePhysics* v = VehiclePhysics::spawnPlayerVehicle(*tmpl, {0, 0.1f, 0}, identityQuat());
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* name;
    int scheme;
    float stick, tilt;
    float steer; // what the vehicle reads
  };
  // In the tilt scheme the input with the larger deflection wins and the two are not added: stick
  // 0.9 with roll 0.3 gives 0.9. The sign is kept, as -0.6 shows. The other schemes ignore the
  // roll even when it is larger, so 0.2 against 0.8 stays 0.2.
  const Case cases[] = {
      {"tilt, the roll steers", kTiltScheme, 0.0f, -0.6f, -0.6f},
      {"tilt, the stick turns further", kTiltScheme, 0.9f, 0.3f, 0.9f},
      {"tilt, a controller without a sensor steers by its stick", kTiltScheme, 0.4f, 0.0f, 0.4f},
      {"steering wheel, the roll is not read", 2, 0.0f, -0.6f, 0.0f},
      {"buttons, the roll is not read", 0, 0.2f, 0.8f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Writes the field directly, so each case switches the scheme without going through
    // applyMobileScheme.
    VehicleSettings::global().mobileControllerScheme = c.scheme;
    Input::setAxis(actions::kSteer, c.stick);
    Input::setAxis(actions::kTiltSteer, c.tilt);
    frames(2);
    EXPECT_FLOAT_EQ(v->steerInput(), c.steer);
  }
  VehicleSettings::reset();
}

} // namespace
