// The small camera helpers and player-vehicle triggers as the player meets them in the gameplay
// scene: the chase view's shake after a hit, the guidance arrow's overlay camera keeping the
// screen camera's lens, the fuel signs and checkpoint numbers turning to the camera, the
// hill road's crosswind and bumper blocks, and the career destination lighting up on arrival.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "driving/camera_noise_enabler.h"
#include "driving/camera_prop_copy.h"
#include "driving/camera_view_cycle.h"
#include "driving/impact_feedback.h"
#include "driving/look_at_helpers.h"
#include "driving/push_volumes.h"
#include "driving/surface_mat_change.h"
#include "platform/camera_rig.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "route/checkpoint.h"
#include "route/final_destination.h"
#include "scenes/prefabs/hill_road_pushes.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

Vec3 flat(Vec3 v) {
  v.y = 0;
  return v;
}

class GameplayPlacementsTest : public testing_support::GameplaySceneFixture {
protected:
  static VehiclePhysics& bus() {
    VehiclePhysics* v = VehiclePhysics::playerVehicle();
    EXPECT_NE(v, nullptr);
    return *v;
  }
  static Collider& playerBody() {
    auto* body = bus().gameObject().getComponentInChildren<BoxCollider>();
    EXPECT_TRUE(body && body->compareTag("Player"));
    return *body;
  }
  // The bus put down at `at` heading along `heading`, standing still.
  static void placeBus(const Vec3& at, const Vec3& heading) {
    Transform& t = bus().transform();
    t.setPosition(at + Vec3(0, 0.6f, 0));
    t.setRotation(quatFromEuler({0, std::atan2(heading.x, heading.z) * kRad2Deg, 0}));
    bus().rigidbody()->setVelocity({0, 0, 0});
    bus().rigidbody()->setAngularVelocity({0, 0, 0});
  }
  // The change of velocity one physics step of this force gives the bus.
  static float stepKick(float force) { return force * Time::fixedDeltaTime() / bus().rigidbody()->mass(); }
};

TEST_F(GameplayPlacementsTest, AHitShakesTheChaseViewThroughItsNoiseProfileUntilTheShakeFades) {
  GameControllerScript& gc = play(0);
  auto* impact = gc.cameraObj->getComponent<ImpactFeedback>();
  auto* view = gc.cameraObj->getComponent<platform::VirtualCamera>();
  ASSERT_NE(impact, nullptr);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(impact->shaker);
  EXPECT_EQ(impact->shaker->gameObject().getComponent<platform::VirtualCamera>(), view) << "it shakes the chase view";
  impact->impact(10.0f);
  const float first = impact->shake();
  ASSERT_GT(first, 0.0f);
  EXPECT_FLOAT_EQ(impact->shaker->settings.amplitude, first);
  EXPECT_FLOAT_EQ(view->noise.amplitude, first);
  EXPECT_GT(view->noise.frequency, 1.0f) << "a quick jolt";
  frames(3);
  EXPECT_LT(view->noise.amplitude, first) << "the profile follows the fading shake";
  EXPECT_FLOAT_EQ(view->noise.amplitude, impact->shake());
  seconds(impact->shakeSeconds + 0.2);
  EXPECT_EQ(view->noise.amplitude, 0.0f) << "the view settles";
}

TEST_F(GameplayPlacementsTest, TheGuidanceArrowIsDrawnOverThePictureThroughTheScreenCamerasLens) {
  GameControllerScript& gc = play(0);
  GameObject* overlay = GameObject::find("Main Camera/RouteOverlayCamera");
  ASSERT_NE(overlay, nullptr);
  auto* copy = overlay->getComponent<CameraPropCopy>();
  ASSERT_NE(copy, nullptr);
  Camera& screen = *gc.mainCamera;
  Camera& cam = *overlay->getComponent<Camera>();
  EXPECT_EQ(copy->toCopy.get(), &screen);
  EXPECT_TRUE(cam.clearDepthOnly) << "over the picture, not instead of it";
  EXPECT_GT(cam.depth, screen.depth);
  EXPECT_EQ(cam.renderingPath, RenderingPath::VertexLit) << "no shadow pass of its own";
  GameObject* arrow = GameObject::find("GuidanceArrow/ArrowMesh");
  ASSERT_NE(arrow, nullptr);
  const unsigned arrowBit = LayerMask::bit(arrow->layer());
  EXPECT_NE(cam.cullingMask & arrowBit, 0u) << "the overlay draws the arrow";
  EXPECT_EQ(cam.cullingMask & ~arrowBit, 0u) << "and nothing else";
  EXPECT_EQ(screen.cullingMask & arrowBit, 0u) << "the picture leaves it out";

  // The driver's seat brings the screen camera's near clip in; the overlay follows.
  press(actions::kEngine);
  seconds(1.5);
  auto* views = gc.cameraObj->getComponent<CameraViewCycle>();
  ASSERT_NE(views, nullptr);
  const float usualNear = screen.nearClipPlane;
  views->show(CameraViewCycle::View::DriverSeat);
  seconds(2.0);
  ASSERT_LT(screen.nearClipPlane, usualNear);
  EXPECT_FLOAT_EQ(cam.nearClipPlane, screen.nearClipPlane);
  EXPECT_FLOAT_EQ(cam.farClipPlane, screen.farClipPlane);
  EXPECT_FLOAT_EQ(cam.fieldOfView, screen.fieldOfView);
  EXPECT_LT(angleBetween(overlay->transform().rotation(), screen.transform().rotation()), 0.01f);
  EXPECT_LT(distance(overlay->transform().position(), screen.transform().position()), 1e-3f);
}

TEST_F(GameplayPlacementsTest, FuelSignsTurnOnTheirPolesToFaceTheCameraAndReadFromIt) {
  GameControllerScript& gc = play(0);
  press(actions::kEngine);
  const Transform& eye = gc.mainCamera->transform();
  const auto signs = findObjectsOfType<LookAtCameraBehaviour>();
  ASSERT_FALSE(signs.empty());
  for (int step = 0; step < 2; ++step) {
    // The bus drives on between the looks, so the camera has moved.
    bus().rigidbody()->setVelocity(bus().transform().forward() * 8.0f);
    seconds(1.0);
    for (LookAtCameraBehaviour* sign : signs) {
      SCOPED_TRACE(sign->gameObject().transform().parent()->gameObject().name());
      ASSERT_EQ(sign->cameraLookAt.get(), &eye.gameObject());
      const Transform& t = sign->transform();
      const Vec3 toEye = glm::normalize(flat(eye.position() - t.position()));
      EXPECT_GT(glm::dot(t.forward(), toEye), 0.999f) << "it faces the camera";
      EXPECT_NEAR(t.up().y, 1.0f, 1e-4f) << "standing upright";
      const Transform* label = t.find("Label");
      ASSERT_NE(label, nullptr);
      ASSERT_NE(label->gameObject().getComponent<platform::WorldText>(), nullptr);
      // The text faces its object's -Z side.
      EXPECT_LT(glm::dot(label->forward(), toEye), -0.999f) << "its text reads from the camera";
    }
  }
}

TEST_F(GameplayPlacementsTest, TheCheckpointNumbersTurnFullFaceToTheCamera) {
  GameControllerScript& gc = play(2);
  const Transform& eye = gc.mainCamera->transform();
  Checkpoint& route = *gc.level->checkpointManager;
  ASSERT_GT(route.CPArray.size(), 1u);
  // Each gate shows while it is the next one to pass; its number turns to the camera as the
  // opening view hands over and the chase view follows.
  for (std::size_t i = 0; i < route.CPArray.size(); ++i) {
    SCOPED_TRACE(route.CPArray[i]->gameObject().name());
    seconds(0.5);
    ASSERT_TRUE(route.CPArray[i]->gameObject().activeInHierarchy());
    const Transform* plate = route.CPArray[i]->find("NumberPlate");
    ASSERT_NE(plate, nullptr);
    auto* look = plate->gameObject().getComponent<SimpleLookAt>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->lookAtTarget.get(), &eye);
    const Vec3 toEye = glm::normalize(eye.position() - plate->position());
    EXPECT_GT(glm::dot(plate->forward(), toEye), 0.999f) << "tilted too, not only turned";
    const Transform* number = plate->find("Number");
    ASSERT_NE(number, nullptr);
    const auto* text = number->gameObject().getComponent<platform::WorldText>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, std::to_string(i + 1));
    EXPECT_LT(glm::dot(number->forward(), toEye), -0.999f) << "the number reads from the camera";
    route.ChangeCheckpoint();
  }
}

class HillRoadPushTest : public GameplayPlacementsTest {
protected:
  // Climbs through the gust volume at a steady speed; the largest one-frame change of the bus's
  // velocity across the road, against the step kick of the gust's force.
  float crosswindJolt(bool gustOn, float& kick) {
    play(0);
    GameObject* gust = GameObject::find("HillRoadPushes/CrosswindGust");
    EXPECT_NE(gust, nullptr);
    if (!gust) return 0;
    auto* push = gust->getComponent<AddForceToCar>();
    const Transform& g = gust->transform();
    const Vec3 across = glm::normalize(push->forceApplied);
    EXPECT_NEAR(glm::dot(across, g.forward()), 0.0f, 1e-4f) << "across the road";
    kick = stepKick(glm::length(push->forceApplied));
    // Calm: the volume stays, its push is nothing.
    if (!gustOn) push->forceApplied = {0, 0, 0};
    placeBus(g.position() - g.forward() * 20.0f, g.forward());
    auto hold = [&](float speed) {
      // Along the road at the speed; only what crosses it is left to the wind and the tyres.
      const Vec3 v = bus().rigidbody()->velocity();
      bus().rigidbody()->setVelocity(g.forward() * speed + across * glm::dot(v, across) + Vec3(0, v.y, 0));
      frames(1);
    };
    for (int i = 0; i < 60; ++i) hold(0.0f); // settled on the road
    float jolt = 0, was = glm::dot(bus().rigidbody()->velocity(), across);
    for (int i = 0; i < 150; ++i) {
      hold(10.0f);
      const float now = glm::dot(bus().rigidbody()->velocity(), across);
      jolt = std::max(jolt, std::abs(now - was));
      was = now;
    }
    EXPECT_GT(glm::dot(bus().transform().position() - g.position(), g.forward()), 5.0f) << "the bus went through";
    return jolt;
  }

  // Rolls slowly into the middle of the bumper row at the hill-top plaza's far edge; the bus's
  // speed back from the blocks just after it reached them, against a block's step kick.
  float bumperRebound(bool pushOn, float& kick) {
    play(0);
    GameObject* row = GameObject::find("HillRoadPushes/BumperBlocks");
    GameObject* block =
        GameObject::find("HillRoadPushes/BumperBlocks/BumperBlock_" + std::to_string(scenes::kBumperBlocks / 2));
    EXPECT_TRUE(row && block);
    if (!row || !block) return 0;
    kick = stepKick(block->getComponent<ForcePushCar>()->magnitude);
    if (!pushOn)
      for (ForcePushCar* p : findObjectsOfType<ForcePushCar>()) p->magnitude = 0;
    const Vec3 towards = row->transform().forward();
    placeBus(block->transform().position() - towards * 12.0f, towards);
    frames(2);
    bool touched = false;
    for (int i = 0; i < 200 && !touched; ++i) {
      bus().rigidbody()->setVelocity(towards * 3.0f);
      frames(1);
      touched = glm::dot(bus().rigidbody()->velocity(), towards) < 1.0f;
    }
    EXPECT_TRUE(touched) << "the bus reached the blocks";
    frames(2);
    return -glm::dot(bus().rigidbody()->velocity(), towards);
  }
};

TEST_F(HillRoadPushTest, TheCrosswindPushesTheBusAcrossTheRoad) {
  float kick = 0;
  const float calm = crosswindJolt(false, kick);
  const float windy = crosswindJolt(true, kick);
  ASSERT_GT(kick, 0.0f);
  EXPECT_GT(windy - calm, kick * 0.5f) << "calm " << calm << ", windy " << windy;
}

TEST_F(HillRoadPushTest, TheBumperBlocksThrowTheBusBack) {
  float kick = 0;
  const float stopped = bumperRebound(false, kick);
  const float thrown = bumperRebound(true, kick);
  ASSERT_GT(kick, 0.0f);
  // The push runs from the block's foot through the contact, so part of it lifts the nose, and
  // the tyres on the plaza take some of the rest.
  EXPECT_GT(thrown - stopped, kick * 0.3f) << "a block alone " << stopped << ", pushing " << thrown;
  EXPECT_GT(thrown, 0.0f) << "back onto the plaza";
}

TEST_F(GameplayPlacementsTest, TheCareerDestinationsRimLightsUpWhenTheBusArrives) {
  GameControllerScript& gc = play(0);
  press(actions::kEngine);
  Checkpoint& route = *gc.level->checkpointManager;
  for (std::size_t i = 0; i < route.CPArray.size(); ++i) route.ChangeCheckpoint();
  GameObject& career = *gc.levelController->NewLevelCompleteObject;
  ASSERT_TRUE(career.activeSelf());
  auto* rim = career.getComponent<SurfaceMatChange>();
  ASSERT_NE(rim, nullptr);
  auto* marker = career.getComponent<platform::MeshRenderer>();
  ASSERT_EQ(rim->mesh.get(), marker);
  const auto before = marker->materials();
  ASSERT_GE(before.size(), 2u);
  ASSERT_NE(before.front(), rim->material) << "not lit before the arrival";
  career.getComponent<NewCareerFinalDestination>()->onTriggerEnter(playerBody());
  frames(1);
  EXPECT_EQ(marker->materials().front(), rim->material) << "the rim lights up";
  EXPECT_EQ(marker->materials()[1], before[1]) << "the floor inside keeps its look";
}

} // namespace
