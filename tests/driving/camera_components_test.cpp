// The small camera components: see-through scenery and the occlusion volume, the lens copy,
// the look-at helpers, the low-end simplification, the shake and the rear-view switch.

#include <gtest/gtest.h>
#include <optional>

#include "driving/camera_noise_enabler.h"
#include "driving/camera_occlude.h"
#include "driving/camera_prop_copy.h"
#include "driving/look_at_helpers.h"
#include "driving/occlude_when_pointed.h"
#include "driving/optimize_camera_low_end.h"
#include "driving/rear_view_camera_controller.h"
#include "frontend/optimizations_anr.h"
#include "platform/preference_store.h"
#include "platform/rendering.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Exercises small camera components on objects built for each test: it sets their fields, steps
// frames and reads back materials, lens values, directions and active states. The fixture supplies
// a preference store, two materials and a building that can be made see-through. Two parametrised
// suites extend it, one placing the building in or beside a chase camera's view, the other setting
// the device's memory size. Both the store and the memory size are process-wide, so the destructor
// resets them.
class CameraComponentsTest : public testing_support::EngineTest {
protected:
  CameraComponentsTest() { platform::PreferenceStore::install(&store); }
  ~CameraComponentsTest() override {
    // Left in place, the override would decide the device tier in later tests.
    engine::Device::setSystemMemoryOverrideMB(std::nullopt);
    // Members are destroyed after this body, so the store is uninstalled while it still exists and
    // no pointer to a dead object remains.
    platform::PreferenceStore::install(nullptr);
  }
  // A building with a two-material renderer and a solid box.
  OccludeWhenPointed& building(const Vec3& at) {
    auto& g = GameObject::create("Building");
    g.transform().setPosition(at);
    auto& r = g.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Box), facade);
    // Two different materials, so that giving one of them back to both parts would be noticed.
    r.setMaterials({facade, roof});
    g.addComponent<engine::BoxCollider>(Vec3(4, 4, 4));
    return g.addComponent<OccludeWhenPointed>();
  }
  platform::PreferenceStore store;
  platform::MaterialRef facade = platform::Materials::create("TestFacade", {0.7f, 0.6f, 0.5f, 1});
  platform::MaterialRef roof = platform::Materials::create("TestRoof", {0.3f, 0.3f, 0.3f, 1});
};

TEST_F(CameraComponentsTest, SeeThroughPutsTransparentOnEveryPartAndGivesTheOwnMaterialsBack) {
  OccludeWhenPointed& o = building({0, 0, 0});
  frames(1);
  auto* r = o.getComponent<platform::MeshRenderer>();
  // Looked up and asserted first: if the material were missing, the comparison below would be made
  // against a null reference.
  const auto transparent = platform::Materials::find("Transparent");
  ASSERT_TRUE(transparent);
  o.ChangeMatAlpha();
  // The number of materials must stay the same, because each one belongs to a part of the mesh.
  ASSERT_EQ(r->materials().size(), 2u);
  for (const auto& m : r->materials()) EXPECT_EQ(m, transparent);
  o.ChangeMatAlpha(); // again while see-through: the own materials are not lost
  o.ReturnMat();
  // Comparing whole vectors checks the order too; facade and roof swapped would fail.
  EXPECT_EQ(r->materials(), (std::vector<platform::MaterialRef>{facade, roof}));
  o.ReturnMat(); // again: nothing to give back, nothing changes
  EXPECT_EQ(r->materials(), (std::vector<platform::MaterialRef>{facade, roof}));
}

// A chase camera over a vehicle body: the volume runs from the camera to the vehicle.
struct OccludeCase {
  const char* name;
  bool cameraOwnOcclusion;
  bool buildingInTheWay;
  bool seeThrough;
};

class CameraOccludeTest : public CameraComponentsTest, public testing::WithParamInterface<OccludeCase> {};

TEST_P(CameraOccludeTest, OnlyScenerySeenThroughTheVolumeChangesAndOnlyWithoutTheCamerasOwnOcclusion) {
  const OccludeCase c = GetParam();
  auto& vehicleObj = GameObject::create("Vehicle");
  // Kinematic, so gravity does not pull the vehicle away from the origin while the frames run.
  vehicleObj.addComponent<engine::Rigidbody>().setKinematic(true);
  vehicleObj.addComponent<engine::BoxCollider>(Vec3(2, 2, 6));
  auto& vehicle = vehicleObj.addComponent<engine::VehiclePhysics>();
  auto& camObj = GameObject::create("ChaseCamera");
  auto& chase = camObj.addComponent<engine::VehicleChaseCamera>();
  chase.distance = 20;
  chase.height = 4;
  chase.followSharpness = 0;
  chase.useOcclusion = c.cameraOwnOcclusion;
  chase.setTarget(&vehicle);
  auto& volume = GameObject::create("Volume").addComponent<CameraOcclude>();
  // The vehicle is at the origin and the camera 20 behind it, so z = -10 is half way along the
  // view. x = 30 keeps that depth but moves the building well aside.
  OccludeWhenPointed& b = building(c.buildingInTheWay ? Vec3(0, 2.5f, -10) : Vec3(30, 2.5f, -10));
  frames(5);
  // The volume stands down when the camera deals with occlusion itself, so the building then keeps
  // its materials even when it is in the way.
  EXPECT_EQ(volume.active(), !c.cameraOwnOcclusion);
  EXPECT_EQ(b.switched(), c.seeThrough);
  EXPECT_EQ(volume.switchedNow().size(), c.seeThrough ? 1u : 0u);
  // The volume switched off, nothing stays see-through.
  volume.setEnabled(false);
  // No frame runs in between: switching the volume off must give the materials back at once, since
  // it will not be updating to do so later.
  EXPECT_FALSE(b.switched());
  // Nor does anything that comes into the way while it is off.
  OccludeWhenPointed& later = building({0, 2.5f, -12});
  frames(5);
  EXPECT_FALSE(later.switched());
  EXPECT_FALSE(b.switched());
}

// The third case differs from the first in the camera's own occlusion alone, so that setting
// accounts for the different result.
INSTANTIATE_TEST_SUITE_P(Cases, CameraOccludeTest,
                         testing::Values(OccludeCase{"InTheWay", false, true, true},
                                         OccludeCase{"BesideTheView", false, false, false},
                                         OccludeCase{"CameraPullsInItself", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraComponentsTest, TheCopyTakesTheOthersLensAndTurnAfterEveryFrame) {
  auto& a = GameObject::create("Source");
  auto& source = a.addComponent<engine::Camera>();
  auto& b = GameObject::create("Copy");
  auto& copy = b.addComponent<engine::Camera>();
  auto& prop = b.addComponent<CameraPropCopy>();
  prop.toCopy = source;
  prop.thisCam = copy;
  // The second round shows that the copy is repeated and not made once at the start.
  for (const float fov : {40.0f, 75.0f}) {
    source.fieldOfView = fov;
    // All the values follow from the angle: 40 gives near 0.4 and far 400, 75 gives 0.75 and 750.
    // A value left from the first round would therefore show.
    source.nearClipPlane = fov / 100;
    source.farClipPlane = fov * 10;
    a.transform().setEulerAngles({10, fov, 0});
    frames(1);
    EXPECT_FLOAT_EQ(copy.fieldOfView, fov);
    EXPECT_FLOAT_EQ(copy.nearClipPlane, fov / 100);
    EXPECT_FLOAT_EQ(copy.farClipPlane, fov * 10);
    // The dot product of two unit vectors is 1 when they point the same way. Comparing directions
    // avoids Euler angles, where different triples can describe one rotation.
    EXPECT_NEAR(glm::dot(b.transform().forward(), a.transform().forward()), 1.0f, 1e-4f);
  }
}

TEST_F(CameraComponentsTest, TheLookAtsFaceTheirTargetTheCameraOneAboutTheVerticalOnly) {
  auto& target = GameObject::create("Target");
  target.transform().setPosition({10, 8, 10});
  auto& sign = GameObject::create("Sign");
  sign.transform().setPosition({0, 1, 0});
  sign.addComponent<LookAtCameraBehaviour>().cameraLookAt = &target;
  auto& head = GameObject::create("Head");
  head.transform().setPosition({0, 1, 0});
  head.addComponent<SimpleLookAt>().lookAtTarget = &target.transform();
  frames(1);
  // Both observers stand at height 1 and the target at height 8, so the full offset is (10, 7,
  // 10). Turning about the vertical drops the height and leaves (10, 0, 10).
  const Vec3 level = glm::normalize(Vec3(10, 0, 10)), straight = glm::normalize(Vec3(10, 7, 10));
  EXPECT_NEAR(glm::dot(sign.transform().forward(), level), 1.0f, 1e-4f);
  EXPECT_NEAR(sign.transform().forward().y, 0.0f, 1e-4f) << "upright";
  EXPECT_NEAR(glm::dot(head.transform().forward(), straight), 1.0f, 1e-4f);
  // A target right above: the free look-at turns up without breaking.
  target.transform().setPosition({0, 20, 0});
  // The direction is now parallel to the up axis. The cross product commonly used to build a look
  // rotation is zero there, and normalising it would give NaN.
  frames(1);
  EXPECT_NEAR(head.transform().forward().y, 1.0f, 1e-3f);
  EXPECT_FALSE(glm::any(glm::isnan(head.transform().forward())));
}

struct TierCase {
  const char* name;
  int memoryMB;
  bool lowEnd;
};

class LowEndCameraTest : public CameraComponentsTest, public testing::WithParamInterface<TierCase> {};

TEST_P(LowEndCameraTest, OnlyALowEndDeviceGetsTheCheapCamera) {
  const TierCase c = GetParam();
  // Set before the components are created, so that what they read at startup is already this
  // case's tier.
  engine::Device::setSystemMemoryOverrideMB(c.memoryMB);
  // If the memory limit for low-end devices moves, the test stops here instead of failing on the
  // camera values.
  ASSERT_EQ(OptimizationsANR::IsLowEnd(), c.lowEnd);
  auto& g = GameObject::create("Main");
  auto& cam = g.addComponent<engine::Camera>();
  auto& v1 = GameObject::create("V1").addComponent<platform::VirtualCamera>();
  auto& v2 = GameObject::create("V2").addComponent<platform::VirtualCamera>();
  // A common starting distance makes an untouched camera recognisable: 1500 has to survive on the
  // better devices.
  v1.farClipPlane = v2.farClipPlane = 1500;
  auto& opt = g.addComponent<OptimizeCameraLowEnd>();
  opt.theCamera = cam;
  opt.allVCams = {engine::Ref<platform::VirtualCamera>(&v1), engine::Ref<platform::VirtualCamera>(&v2)};
  frames(1);
  // Comparing two booleans covers both directions: vertex lighting must be in use on a low-end
  // device and must not be on the others.
  EXPECT_EQ(cam.renderingPath == engine::RenderingPath::VertexLit, c.lowEnd);
  EXPECT_EQ(cam.drawsLensFlares, !c.lowEnd);
  for (const platform::VirtualCamera* v : {&v1, &v2})
    EXPECT_FLOAT_EQ(v->farClipPlane, c.lowEnd ? OptimizeCameraLowEnd::kLowEndFarClip : 1500.0f);
}

INSTANTIATE_TEST_SUITE_P(Devices, LowEndCameraTest,
                         testing::Values(TierCase{"LowEnd", 900, true}, TierCase{"MidRange", 2048, false},
                                         TierCase{"HighEnd", 6000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraComponentsTest, TheShakeStartsWithTheProfileAndStops) {
  auto& g = GameObject::create("View");
  auto& view = g.addComponent<platform::VirtualCamera>();
  auto& noise = g.addComponent<CameraNoiseEnabler>();
  noise.settings = {2.5f, 6.0f};
  frames(1);
  // Filling in the settings does not shake the view by itself; the amplitude stays 0 until
  // StartNoise() is called.
  EXPECT_FLOAT_EQ(view.noise.amplitude, 0.0f);
  noise.StartNoise();
  // No frame is stepped after the call, so the profile has to reach the camera at once.
  EXPECT_FLOAT_EQ(view.noise.amplitude, 2.5f);
  EXPECT_FLOAT_EQ(view.noise.frequency, 6.0f);
  noise.StopNoise();
  EXPECT_FLOAT_EQ(view.noise.amplitude, 0.0f);
}

TEST_F(CameraComponentsTest, TheRearViewStartsHiddenAndSwitchesAllItsCamerasTogether) {
  auto& a = GameObject::create("RearCamA");
  auto& b = GameObject::create("RearPicture");
  auto& rv = GameObject::create("RearView").addComponent<RearViewCameraController>();
  // The third entry is an empty reference, which the startup, show and hide steps must skip
  // without stopping.
  rv.allRearCams = {engine::Ref<GameObject>(&a), engine::Ref<GameObject>(&b), {}};
  frames(1);
  EXPECT_EQ(RearViewCameraController::instance.get(), &rv);
  // Neither object was switched off by the test, so it is the controller's startup that has hidden
  // them.
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  rv.showRearViewCam();
  EXPECT_TRUE(a.activeSelf() && b.activeSelf());
  rv.hideRearViewCam();
  EXPECT_FALSE(a.activeSelf() || b.activeSelf());
}

} // namespace
