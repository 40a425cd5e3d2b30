// The camera helpers and player-vehicle pieces of the gameplay scene as the player meets them:
// the rear-view picture behind the HUD's Mirror button, scenery that turns see-through between
// the chase camera and the bus, the blob shadow under the bus, the low-end camera, and the
// harbour water putting the bus back on the road.

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "core/game_controller_script.h"
#include "driving/ao_shadow_car.h"
#include "driving/camera_occlude.h"
#include "driving/occlude_when_pointed.h"
#include "driving/rear_view_camera_controller.h"
#include "platform/camera_rig.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "platform/window.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

class GameplayCamerasTest : public testing_support::GameplayPointerFixture {
protected:
  ~GameplayCamerasTest() override { Device::setSystemMemoryOverrideMB(std::nullopt); }

  static VehiclePhysics& bus() {
    VehiclePhysics* v = VehiclePhysics::playerVehicle();
    EXPECT_NE(v, nullptr);
    return *v;
  }
};

TEST_F(GameplayCamerasTest, TheMirrorButtonShowsAndHidesTheRearViewPictureAndItsCamera) {
  play(0);
  // Hidden objects are not found by name: they are reached through the HUD panel and the controller.
  GameObject* hud = GameObject::find("HUD/HudPanel");
  ASSERT_NE(hud, nullptr);
  Transform* pictureT = hud->transform().find("RearViewPicture");
  ASSERT_NE(pictureT, nullptr);
  GameObject* picture = &pictureT->gameObject();
  ASSERT_NE(RearViewCameraController::instance.get(), nullptr);
  GameObject* camera = nullptr;
  for (const auto& c : RearViewCameraController::instance->allRearCams)
    if (c && c->getComponent<Camera>()) camera = c.get();
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(picture->activeSelf()) << "hidden when the level starts";
  EXPECT_FALSE(camera->activeSelf()) << "and its camera draws nothing";
  for (const bool shown : {true, false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    click("HUD/HudPanel/RearViewButton");
    EXPECT_EQ(picture->activeSelf(), shown);
    EXPECT_EQ(camera->activeSelf(), shown);
  }
  // Shown, the camera sits behind the bus and looks back along its way.
  frames(2);
  const Transform& t = bus().transform();
  EXPECT_LT(dot(camera->transform().position() - t.position(), t.forward()), 0.0f);
  EXPECT_LT(dot(camera->transform().forward(), t.forward()), -0.5f);
  EXPECT_EQ(camera->getComponent<Camera>()->targetTexture,
            picture->transform().find("View")->gameObject().getComponent<platform::Image>()->texture);
  RearViewCameraController::instance->hideRearViewCam();
  EXPECT_FALSE(picture->activeSelf());
  EXPECT_FALSE(camera->activeSelf());
}

TEST_F(GameplayCamerasTest, ABuildingBetweenTheChaseCameraAndTheBusTurnsSeeThroughAndBack) {
  play(0);
  seconds(1.5); // the opening view has handed over to the chase view
  VehicleChaseCamera* chase = VehicleChaseCamera::active();
  ASSERT_NE(chase, nullptr);
  EXPECT_FALSE(chase->useOcclusion) << "the camera keeps its distance; the scenery gives way";
  const Vec3 eye = chase->transform().position();
  const Vec3 look = bus().transform().position() + Vec3(0, 1.5f, 0);
  const Vec3 between = eye + (look - eye) * 0.35f;
  const Vec3 aside = between + bus().transform().right() * 40.0f;

  auto transparent = platform::Materials::find("Transparent");
  auto facade = platform::Materials::create("TestFacade", {0.7f, 0.6f, 0.5f, 1});
  struct Case {
    const char* name;
    Vec3 at;
    bool seeThrough;
  };
  const Case cases[] = {{"in the way", between, true}, {"beside the road", aside, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& b = GameObject::create(std::string("TestBuilding ") + c.name);
    b.transform().setPosition(c.at);
    auto& r = b.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Box), facade);
    b.addComponent<BoxCollider>(Vec3(2, 2, 2));
    auto& o = b.addComponent<OccludeWhenPointed>();
    frames(3);
    EXPECT_EQ(o.switched(), c.seeThrough);
    EXPECT_EQ(r.material(), c.seeThrough ? transparent : facade);
    // Out of the way again (moved off), it gets its own look back.
    b.transform().setPosition(c.at + Vec3(0, 200, 0));
    frames(3);
    EXPECT_FALSE(o.switched());
    EXPECT_EQ(r.material(), facade);
  }
}

struct TierCase {
  const char* name;
  int memoryMB;
  bool lowEnd;
};

class GameplayTierTest : public GameplayCamerasTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(GameplayTierTest, TheBusCarriesABlobShadowThatLeavesTheGroundWithItsWheels) {
  const TierCase c = GetParam();
  {
    Device::setSystemMemoryOverrideMB(c.memoryMB);
    play(0);
    auto* ao = bus().getComponent<AOShadowCar>();
    ASSERT_NE(ao, nullptr);
    Transform* blob = bus().transform().find("BlobShadow");
    ASSERT_NE(blob, nullptr);
    auto* quad = blob->gameObject().getComponent<platform::MeshRenderer>();
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(quad->material(), nullptr);
    EXPECT_TRUE(quad->enabled()) << "on its wheels the bus has its shadow";
    const platform::Color shade = quad->material()->color;
    EXPECT_LT(shade.w, 1.0f) << "the road shows through";
    EXPECT_LT(shade.x + shade.y + shade.z, 0.3f) << "a dark blob";
    // It lies flat under the bus, just above the road, and reaches past its sides.
    EXPECT_GT(dot(blob->up(), vec3::up), 0.99f);
    EXPECT_GT(blob->lossyScale().x, 2.0f);
    const auto road = Physics::raycast(blob->position() + Vec3(0, 0.5f, 0), -vec3::up, 3.0f,
                                       ~LayerMask::bit(bus().gameObject().layer()));
    ASSERT_TRUE(road.has_value());
    EXPECT_NEAR(blob->position().y - road->point.y, ao->lift, 0.15f);

    // The screen camera on a low-end device takes the cheap path and the views see 100 m.
    Camera* screen = Camera::main();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->renderingPath == RenderingPath::VertexLit, c.lowEnd);
    EXPECT_EQ(screen->drawsLensFlares, !c.lowEnd);
    auto* chaseView = VehicleChaseCamera::active()->getComponent<platform::VirtualCamera>();
    EXPECT_EQ(chaseView->farClipPlane == 100.0f, c.lowEnd);

    // Lifted off the road, the wheels leave the shadow behind.
    bus().transform().setPosition(bus().transform().position() + Vec3(0, 30, 0));
    bus().rigidbody()->setVelocity({0, 0, 0});
    seconds(0.3);
    EXPECT_FALSE(quad->enabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, GameplayTierTest,
                         ::testing::Values(TierCase{"LowEnd", 900, true}, TierCase{"Ordinary", 6000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
