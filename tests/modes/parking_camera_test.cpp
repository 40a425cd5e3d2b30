// The top-down parking camera: attached to the vehicle a second after the start, shown while
// its detection volume overlaps a spot, pinned on inside a precision spot, never on low-end
// devices.

#include "core/pref_keys.h"
#include "modes/parking_camera_system.h"
#include "parking_fixture.h"

namespace {

using parking_testing::ParkingTest;

// Exercises the parking camera without a scene. The fixture builds the system with its camera,
// detection volume, frame and one tagged spot, and the tests then report the spot's entries and
// exits to the volume by hand, so no real overlap is needed. Time matters: playerVehicle() itself
// runs 1.5 seconds, so it comes before the camera system is started, or the one-second attach
// delay would pass inside it.
class ParkingCameraTest : public ParkingTest {
protected:
  ParkingCameraSystem& cameraSystem(bool lowEnd) {
    // The low-end flag is stored before the component exists, so it is in place whenever the
    // system reads it.
    store.setInt(PrefKeys::kLowEnd, lowEnd ? 1 : 0);
    engine::GameObject& host = engine::GameObject::create("ParkingCameraSystem");
    auto& system = host.addComponent<ParkingCameraSystem>();
    engine::GameObject& cam = engine::GameObject::create("ParkingCamera");
    system.detectCamera = cam.addComponent<engine::Camera>();
    // The camera and its frame start switched off, so a picture seen later was turned on by the
    // system.
    system.detectCamera->setEnabled(false);
    engine::GameObject& volume = engine::GameObject::create("ParkingDetection");
    volume.addComponent<engine::BoxCollider>(engine::Vec3(6, 3, 10)).setTrigger(true);
    system.detectionCollider = volume.addComponent<ParkingDetectionVolume>();
    engine::GameObject& frame = engine::GameObject::create("ParkingCameraFrame");
    frame.setActive(false);
    system.CanvasEntry = frame;
    system.positionOfCamera = {0, 12, 0};
    system.positionOfCollider = {0, 0, 5};
    engine::GameObject& spotObject = engine::GameObject::create("Spot");
    spotObject.setTag(ParkingDetectionVolume::kSpotTag);
    spot = &spotObject.addComponent<engine::BoxCollider>(engine::Vec3(4, 4, 12));
    spot->setTrigger(true);
    return system;
  }
  void spotEnters(ParkingCameraSystem& s) { s.detectionCollider->onTriggerEnter(*spot); }
  void spotLeaves(ParkingCameraSystem& s) { s.detectionCollider->onTriggerExit(*spot); }
  engine::Collider* spot = nullptr;
};

TEST_F(ParkingCameraTest, ASecondAfterTheStartTheCameraLooksStraightDownFromTheVehicle) {
  engine::Collider& body = playerVehicle(40);
  ParkingCameraSystem& s = cameraSystem(false);
  s.InititateCameraSystem();
  // The checks at 0.9 and 1.1 seconds bracket the one-second delay.
  seconds(0.9);
  EXPECT_FALSE(s.inititated);
  seconds(0.2);
  ASSERT_TRUE(s.inititated);
  engine::Transform& cam = s.detectCamera->transform();
  EXPECT_EQ(cam.parent(), &body.transform().root());
  // A dot product above 0.999 allows about 2.5 degrees of tilt.
  EXPECT_GT(glm::dot(cam.forward(), engine::vec3::down), 0.999f);
  // The top of the picture is the vehicle's front.
  EXPECT_GT(glm::dot(cam.up(), body.transform().root().forward()), 0.99f);
  EXPECT_EQ(s.detectionCollider->transform().parent(), &body.transform().root());
}

TEST_F(ParkingCameraTest, TheDetectionVolumeShowsAndHidesThePictureUnlessItIsPinned) {
  playerVehicle(0);
  ParkingCameraSystem& s = cameraSystem(false);
  s.InititateCameraSystem();
  seconds(1.1);
  EXPECT_FALSE(s.showing());
  spotEnters(s);
  EXPECT_TRUE(s.showing());
  spotLeaves(s);
  EXPECT_FALSE(s.showing());
  // Inside a precision spot the picture is pinned on; unpinned it stays until the next exit.
  spotEnters(s);
  s.ShowCameraParking();
  spotLeaves(s);
  EXPECT_TRUE(s.showing());
  // Unpinning only lets the volume hide the picture again; the exit that came while it was pinned
  // is not replayed, so a new entry and exit are needed.
  s.HideCameraParking();
  EXPECT_TRUE(s.showing());
  spotEnters(s);
  spotLeaves(s);
  EXPECT_FALSE(s.showing());
}

TEST_F(ParkingCameraTest, PinningBeforeTheDelayAttachesTheCameraAtOnce) {
  engine::Collider& body = playerVehicle(0);
  ParkingCameraSystem& s = cameraSystem(false);
  s.InititateCameraSystem();
  s.ShowCameraParking();
  EXPECT_TRUE(s.inititated);
  EXPECT_TRUE(s.showing());
  EXPECT_EQ(s.detectCamera->transform().parent(), &body.transform().root());
  seconds(1.1); // the delayed attach runs again without doubling the volume's listeners
  // With the pin released, one entry and one exit must balance, even though the attach has by now
  // run twice.
  s.HideCameraParking();
  spotEnters(s);
  spotLeaves(s);
  EXPECT_FALSE(s.showing());
}

// On a low-end device nothing shows, whichever way it is asked; the camera still attaches.
TEST_F(ParkingCameraTest, LowEndDevicesNeverShowThePicture) {
  playerVehicle(0);
  ParkingCameraSystem& s = cameraSystem(true);
  s.InititateCameraSystem();
  seconds(1.1);
  EXPECT_TRUE(s.inititated);
  spotEnters(s);
  EXPECT_FALSE(s.showing());
  s.ShowCameraParking();
  EXPECT_FALSE(s.showing());
  s.ShowCamera();
  EXPECT_FALSE(s.showing());
  // The request to pin is not remembered either, so no pinned state is left behind on such a
  // device.
  EXPECT_FALSE(s.dontHideAuto);
}

TEST_F(ParkingCameraTest, TheVolumeReportsOnlyParkingSpots) {
  playerVehicle(0);
  ParkingCameraSystem& s = cameraSystem(false);
  s.InititateCameraSystem();
  seconds(1.1);
  // The two colliders each miss one condition: the gate is a trigger without the spot tag, the
  // wall has the tag but is solid. Neither may show the picture or enter the overlap count.
  engine::GameObject& gate = engine::GameObject::create("CheckpointGate");
  auto& gateVolume = gate.addComponent<engine::BoxCollider>(engine::Vec3(4, 4, 4));
  gateVolume.setTrigger(true);
  engine::GameObject& wallObject = engine::GameObject::create("Wall");
  wallObject.setTag(ParkingDetectionVolume::kSpotTag);
  auto& solid = wallObject.addComponent<engine::BoxCollider>(engine::Vec3(4, 4, 4));
  s.detectionCollider->onTriggerEnter(gateVolume);
  s.detectionCollider->onTriggerEnter(solid);
  EXPECT_FALSE(s.showing());
  EXPECT_EQ(s.detectionCollider->overlapping(), 0);
}

} // namespace
