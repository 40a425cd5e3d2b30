// The two parking spots: the precision spot's detectors, direction, speed and angle checks and
// its completion; the simple spot; the showcase shot they start.

#include <string>
#include <vector>

#include "driving/modification_camera_preview.h"
#include "modes/parking_final_destination.h"
#include "modes/parking_precision_final_destination.h"
#include "parking_fixture.h"
#include "route/stop_player.h"

namespace {

using parking_testing::ParkingTest;

// Tests how a parking level is finished, from entering a spot to the level being cleared. The
// fixture builds a precision spot far from the vehicles, and the tests call its trigger callbacks,
// and those of its detectors, by hand. Frames are then run because the spot evaluates detectors,
// speed and angle per frame while the vehicle is inside. Later tests cover the simple spot, which
// completes on entry, and the showcase camera. Objects the helper creates are kept in fields so
// that the tests can read their state.
class ParkingSpotsTest : public ParkingTest {
protected:
  // A precision spot facing `yaw` with two detectors and the flow's reverse sign and parking bar.
  ParkingPrecisionFinalDestination& precisionSpot(float yaw, bool reverseCheck) {
    // The level comes first: it sets the flow and manager that the lines below fill in.
    parkingLevel(ModeType::EasyParking, 3);
    reverseSign = &engine::GameObject::create("ReverseSign");
    reverseSign->setActive(false);
    flow->reverseIndication = *reverseSign;
    parkingBar = &engine::GameObject::create("ParkingBar");
    flow->parkingBar = *parkingBar;
    prompt = &engine::GameObject::create("PrecisionPrompt");
    prompt->setActive(false);
    manager->precisionParking = *prompt;
    // Far from the vehicles: the test tells the spot who enters and leaves.
    engine::GameObject& g = engine::GameObject::create("LevelCompleteParkingPrecision");
    g.transform().setPositionAndRotation({0, 0, 500}, engine::quatFromEuler({0, yaw, 0}));
    g.addComponent<engine::BoxCollider>(engine::Vec3(4, 4, 12)).setTrigger(true);
    auto& spot = g.addComponent<ParkingPrecisionFinalDestination>();
    spot.parkingLevelManager = *manager;
    spot.useReverseCheck = reverseCheck;
    spot.stopPlayer = engine::GameObject::create("StopPlayer").addComponent<StopPlayer>();
    done = std::make_shared<GameEvent>("onDoneParking");
    spot.onDoneParking = done;
    // The detectors sit 3 units either side of the centre of a spot 12 long, one in each half, so
    // a vehicle must cover both ends.
    for (float z : {-3.0f, 3.0f}) {
      engine::GameObject& d = engine::GameObject::create("Detector", &g.transform());
      d.transform().setLocalPosition({0, 0, z});
      d.addComponent<engine::BoxCollider>(engine::Vec3(1, 1, 1)).setTrigger(true);
      spot.allDetectors.emplace_back(&d.addComponent<OnPlayerTriggerEvent>());
      auto mesh = std::make_shared<platform::Mesh>("Marking");
      mesh->add(platform::PrimitiveShape::Box, {0, 0, 0}, {1, 0.05f, 1}, 0);
      spot.allDetectorsMeshes.emplace_back(
          &d.addComponent<platform::MeshRenderer>(mesh, platform::Materials::create("Marking", {1, 1, 0, 1})));
    }
    frames(1); // the spot listens to its detectors from its first frame
    return spot;
  }
  // The vehicle's body enters (or leaves) every detector.
  static void coverDetectors(ParkingPrecisionFinalDestination& spot, engine::Collider& body, bool enter = true) {
    // The vehicle must already be inside the spot if these entries are to count towards
    // completion.
    for (const auto& d : spot.allDetectors) enter ? d->onTriggerEnter(body) : d->onTriggerExit(body);
  }
  // The body collider is a child of the vehicle, so the turn is applied to the root, which carries
  // the whole vehicle.
  static void setYaw(engine::Collider& body, float yaw) {
    engine::Transform& root = body.transform().root();
    root.setRotation(engine::quatFromEuler({0, yaw, 0}));
  }

  // These point at the objects of the latest precisionSpot() call, so a loop over cases must read
  // them before building the next spot.
  engine::GameObject* reverseSign = nullptr;
  engine::GameObject* parkingBar = nullptr;
  engine::GameObject* prompt = nullptr;
  std::shared_ptr<GameEvent> done;
};

// The direction check: the vehicle enters the spot facing a yaw; facing the spot's own way it
// is evaluated, otherwise the detectors stay off and the driver is told to reverse.
TEST_F(ParkingSpotsTest, TheDirectionCheckAcceptsOnlyAVehicleFacingTheSpotsWay) {
  struct Case {
    float spotYaw;
    float vehicleYaw;
    bool accepted;
  };
  // A vehicle is accepted when it is less than 90 degrees off the spot's way, measured the short
  // way round: 89 passes and 90 does not, 271 into 0 is 89 off and passes, 350 into 90 is 100 off
  // and fails, 300 into 270 is 30 off and passes.
  const Case cases[] = {
      {0, 0, true},   {0, 89, true},    {0, 90, false},  {0, 180, false},  {0, 270, false},
      {0, 271, true}, {180, 180, true}, {180, 0, false}, {90, 350, false}, {270, 300, true},
  };
  for (const Case& c : cases) {
    auto& spot = precisionSpot(c.spotYaw, true);
    engine::Collider& body = playerVehicle(c.vehicleYaw);
    spot.onTriggerEnter(body);
    const std::string what = std::to_string(c.vehicleYaw) + " into " + std::to_string(c.spotYaw);
    EXPECT_EQ(spot.startTimer, c.accepted) << what;
    EXPECT_EQ(reverseSign->activeSelf(), !c.accepted) << what;
    // The detectors follow the same verdict, so a vehicle going the wrong way cannot collect them.
    for (const auto& d : spot.allDetectors) EXPECT_EQ(d->ShouldInvoke, c.accepted) << what;
  }
}

TEST_F(ParkingSpotsTest, EnteringTheWrongWayCompletesNothingUntilTheVehicleReentersTheRightWay) {
  auto& spot = precisionSpot(0, true);
  engine::Collider& body = playerVehicle(180);
  spot.onTriggerEnter(body);
  coverDetectors(spot, body);
  frames(3);
  EXPECT_FALSE(spot.reached);
  EXPECT_EQ(spot.hitColsCount, 0) << "switched-off detectors report nothing";
  // The vehicle leaves the detectors and the spot before it turns, because the direction is judged
  // on entry; turning inside would not switch the detectors on.
  coverDetectors(spot, body, false);
  spot.onTriggerExit(body);
  setYaw(body, 0);
  spot.onTriggerEnter(body);
  coverDetectors(spot, body);
  frames(1);
  EXPECT_TRUE(spot.reached);
}

TEST_F(ParkingSpotsTest, MisalignedShowsThePromptAndStraighteningCompletesInThatFrame) {
  // The direction check is off, so only the detectors, the speed and the angle decide.
  auto& spot = precisionSpot(0, false);
  engine::Collider& body = playerVehicle(7);
  spot.onTriggerEnter(body);
  coverDetectors(spot, body);
  frames(2);
  // The flags show which check holds the spot open: the detectors are covered and the vehicle is
  // standing still, but 7 degrees is too far off line.
  EXPECT_TRUE(spot.checkingColliders);
  EXPECT_TRUE(spot.checkingSpeed);
  EXPECT_FALSE(spot.checkingAngle);
  EXPECT_TRUE(prompt->activeSelf());
  EXPECT_FALSE(spot.reached);
  // At 4 degrees the vehicle counts as lined up, so the limit lies between 4 and 7. No new entry
  // is needed, since the angle is checked again on the next frame.
  setYaw(body, 4);
  frames(1);
  EXPECT_TRUE(spot.reached);
}

// The angle is taken the short way round, so a spot facing north takes a vehicle just west of
// north as lined up.
TEST_F(ParkingSpotsTest, TheAngleCheckMeasuresTheShortWayRound) {
  struct Case {
    float a, b, difference;
  };
  // Angles may be negative or beyond a full turn: 725 is 5 after two turns, and 5 against 3 gives
  // 2. The largest possible answer is 180, as for 90 and 270.
  const Case cases[] = {{0, 358, 2}, {358, 0, 2}, {10, 3, 7}, {-5, 5, 10}, {90, 270, 180}, {725, 3, 2}};
  for (const Case& c : cases) EXPECT_NEAR(parkingYawDifference(c.a, c.b), c.difference, 1e-3) << c.a << " " << c.b;
}

TEST_F(ParkingSpotsTest, UncoveredDetectorsKeepTheSpotOpen) {
  auto& spot = precisionSpot(0, false);
  engine::Collider& body = playerVehicle(0);
  spot.onTriggerEnter(body);
  // The vehicle is straight and still, so the one uncovered detector is all that keeps the spot
  // open.
  spot.allDetectors[0]->onTriggerEnter(body);
  frames(2);
  EXPECT_FALSE(spot.reached);
  spot.allDetectors[1]->onTriggerEnter(body);
  frames(1);
  EXPECT_TRUE(spot.reached);
}

TEST_F(ParkingSpotsTest, LeavingTheSpotStopsTheChecksAndHidesThePrompt) {
  auto& spot = precisionSpot(0, false);
  engine::Collider& body = playerVehicle(20);
  spot.onTriggerEnter(body);
  // The prompt appears although no detector is covered, so it does not wait for them.
  frames(1);
  EXPECT_TRUE(prompt->activeSelf());
  spot.onTriggerExit(body);
  EXPECT_FALSE(spot.startTimer);
  EXPECT_FALSE(prompt->activeSelf());
  // Everything the spot asks for is now met except being inside it, so completion here could only
  // come from checks that went on after the exit.
  setYaw(body, 0);
  coverDetectors(spot, body);
  frames(2);
  EXPECT_FALSE(spot.reached) << "nothing is evaluated outside the spot";
}

TEST_F(ParkingSpotsTest, CompletingHidesTheMarkingsClosesTheBarAndClearsFourSecondsLater) {
  auto& spot = precisionSpot(0, false);
  struct Listener : GameEventListener {
    int heard = 0;
    void OnEventRaised() override { ++heard; }
  } listener;
  done->RegisterListener(&listener);
  engine::Collider& body = playerVehicle(0);
  spot.onTriggerEnter(body);
  coverDetectors(spot, body);
  frames(1);
  ASSERT_TRUE(spot.reached);
  for (const auto& m : spot.allDetectorsMeshes) EXPECT_FALSE(m->enabled());
  EXPECT_FALSE(parkingBar->activeSelf());
  // The event is raised once, in the same frame that completes the spot.
  EXPECT_EQ(listener.heard, 1);
  EXPECT_TRUE(manager->waitingForLevelComplete);
  // The finished vehicle is made kinematic, so forces and collisions no longer move it during the
  // wait.
  EXPECT_TRUE(vehicle->rigidbody()->isKinematic());
  // The level clears between 3.9 and 4.1 seconds after parking.
  seconds(3.9);
  EXPECT_FALSE(cleared());
  seconds(0.2);
  EXPECT_TRUE(cleared());
  done->UnregisterListener(&listener);
}

TEST_F(ParkingSpotsTest, TheSimpleSpotCompletesOnEntryAndClearsFourSecondsLater) {
  parkingLevel(ModeType::HardParking, 3);
  engine::GameObject& g = engine::GameObject::create("LevelCompleteParking");
  g.transform().setPosition({0, 0, 500});
  g.addComponent<engine::BoxCollider>(engine::Vec3(4, 4, 12)).setTrigger(true);
  auto& spot = g.addComponent<ParkingFinalDestination>();
  spot.parkingLevelManager = *manager;
  engine::GameObject& effect = engine::GameObject::create("Effect");
  effect.setActive(false);
  spot.completeEffect = effect;
  engine::GameObject& previewHost = engine::GameObject::create("Preview");
  auto& preview = previewHost.addComponent<ModificationCameraPreview>();
  preview.dollyPosition = engine::GameObject::create("Dolly").transform();
  spot.cameraPreview = preview;
  // The vehicle stands 30 degrees off and far from the spot; the simple spot checks neither, only
  // that the collider belongs to the player.
  engine::Collider& body = playerVehicle(30, {4, 0, 2});
  engine::Collider& wall = obstacle("Wall");
  spot.onTriggerEnter(wall); // not the player
  EXPECT_FALSE(spot.reached);
  spot.onTriggerEnter(body);
  EXPECT_TRUE(spot.reached);
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_TRUE(vehicle->rigidbody()->isKinematic());
  EXPECT_TRUE(manager->waitingForLevelComplete);
  EXPECT_TRUE(preview.running());
  // The wall has not been hit before, so the count can stay at 0 only because the manager is
  // waiting for the level to complete.
  manager->GotHit(touching(wall));
  EXPECT_EQ(manager->hitsCount, 0) << "nothing counts once parked";
  seconds(3.9);
  EXPECT_FALSE(cleared());
  seconds(0.2);
  EXPECT_TRUE(cleared());
}

// The showcase dolly sits on the vehicle, a quarter turn to its side, and rides with it.
TEST_F(ParkingSpotsTest, TheShowcaseShotTurnsTheDollyAQuarterFromTheVehicle) {
  for (float yaw : {0.0f, 30.0f, 200.0f}) {
    engine::GameObject& car = engine::GameObject::create("Car");
    car.transform().setPositionAndRotation({10, 0, 5}, engine::quatFromEuler({0, yaw, 0}));
    engine::GameObject& host = engine::GameObject::create("Preview");
    // The preview's object starts inactive to show that InitiateCamera() switches it on.
    host.setActive(false);
    auto& preview = host.addComponent<ModificationCameraPreview>();
    // With the orbit stopped, the dolly's angle and place can be compared exactly.
    preview.orbitDegreesPerSecond = 0;
    preview.offset = {0, 1, 0};
    engine::GameObject& dolly = engine::GameObject::create("Dolly");
    preview.dollyPosition = dolly.transform();
    engine::GameObject& camObject = engine::GameObject::create("ShowcaseCamera", &dolly.transform());
    preview.virtualCamera = camObject.addComponent<platform::VirtualCamera>();
    preview.InitiateCamera(car.transform());
    EXPECT_TRUE(host.activeSelf());
    // The short-way difference is used because Euler angles may come back in another turn: for yaw
    // 200 the target is 290, which is the same as -70.
    EXPECT_NEAR(parkingYawDifference(dolly.transform().eulerAngles().y, yaw + 90), 0, 1e-3) << yaw;
    // The vehicle's place (10, 0, 5) plus the offset (0, 1, 0) gives (10, 1, 5); the offset is
    // vertical, so the yaw does not alter it.
    EXPECT_NEAR(glm::length(dolly.transform().position() - engine::Vec3(10, 1, 5)), 0, 1e-4);
    EXPECT_EQ(preview.virtualCamera->priority, ModificationCameraPreview::kShowcasePriority);
    EXPECT_EQ(preview.virtualCamera->lookAt(), &car.transform());
    // No frame runs between the move and the check, so the dolly cannot be relying on a later
    // update to catch up.
    car.transform().setPosition({20, 0, 5});
    EXPECT_NEAR(dolly.transform().position().x, 20, 1e-4) << "the dolly rides with the vehicle";
  }
}

TEST_F(ParkingSpotsTest, TheShowcaseOrbitsTheVehicle) {
  engine::GameObject& car = engine::GameObject::create("Car");
  auto& preview = engine::GameObject::create("Preview").addComponent<ModificationCameraPreview>();
  preview.orbitDegreesPerSecond = 20;
  engine::GameObject& dolly = engine::GameObject::create("Dolly");
  preview.dollyPosition = dolly.transform();
  engine::GameObject& camObject = engine::GameObject::create("Cam", &dolly.transform());
  camObject.transform().setLocalPosition({0, 3, -10});
  preview.InitiateCamera(car.transform());
  // The car is at the origin, so the length of the camera's position is its distance from the
  // vehicle.
  const engine::Vec3 before = camObject.transform().position();
  seconds(1.0);
  const engine::Vec3 after = camObject.transform().position();
  EXPECT_NEAR(glm::length(after), glm::length(before), 1e-3) << "same distance from the vehicle";
  // In one second at 20 degrees a second, a camera 10 units out moves about 2 * 10 * sin(10°) =
  // 3.5 units in a straight line, well above the 2 asked for.
  EXPECT_GT(glm::length(after - before), 2.0f);
}

} // namespace
