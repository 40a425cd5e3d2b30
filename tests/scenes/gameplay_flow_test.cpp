// The level flow as the player sees it in the real gameplay scene: the opening view handing
// over to the chase view, the destination views, the hold area that ends the old-truck levels,
// a timed level running out of time, the nitrous sound pool, and the gear lever and engine
// button hearing the vehicle spawn.

#include <gtest/gtest.h>

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "core/time_controller.h"
#include "driving/gear_controls.h"
#include "driving/nos_controller.h"
#include "platform/camera_rig.h"
#include "platform/feedback.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "route/career_arrow_system.h"
#include "route/final_destination.h"
#include "route/stop_player.h"
#include "support/gameplay_fixture.h"

using namespace engine;
using State = GameControllerScript::GameState;

namespace {

class GameplayFlowTest : public testing_support::GameplaySceneFixture {
protected:
  platform::CameraBrain& brain() { return *GameObject::find("Main Camera")->getComponent<platform::CameraBrain>(); }
  platform::VirtualCamera* chaseView(GameControllerScript& gc) {
    return gc.cameraObj->getComponent<platform::VirtualCamera>();
  }
  // Screen cameras that draw this frame (the minimap draws into its texture).
  static int screenCameras() {
    int n = 0;
    for (Camera* c : findObjectsOfType<Camera>())
      // A depth-only overlay (the guidance arrow's) draws over the picture, it shows no view.
      if (c->enabled() && c->targetTexture.empty() && !c->clearDepthOnly) ++n;
    return n;
  }
  // The player vehicle's tagged body collider.
  static Collider& playerBody() {
    auto* body = VehiclePhysics::playerVehicle()->gameObject().getComponentInChildren<BoxCollider>();
    EXPECT_TRUE(body && body->compareTag("Player"));
    return *body;
  }
  // Passes every checkpoint of the level's route, which opens its destination.
  static void passEveryCheckpoint(GameControllerScript& gc) {
    Checkpoint& route = *gc.level->checkpointManager;
    for (std::size_t i = 0; i < route.CPArray.size(); ++i) route.ChangeCheckpoint();
  }
};

TEST_F(GameplayFlowTest, TheOpeningViewShowsTheSpawnThenHandsOverToTheChaseView) {
  GameControllerScript& gc = play(0);
  LevelController& setup = *gc.levelController;
  ASSERT_TRUE(setup.instCamera);
  EXPECT_EQ(brain().activeCamera(), setup.instCamera.get()) << "the chase camera does not draw over it";
  EXPECT_EQ(screenCameras(), 1);
  EXPECT_EQ(setup.instCamera->lookAt(), gc.level->instantiationPoint.get());
  Transform& main = GameObject::find("Main Camera")->transform();
  EXPECT_LT(distance(main.position(), setup.instCamera->transform().position()), 0.01f);
  EXPECT_LT(distance(main.position(), gc.level->instantiationPoint->position()), 40.0f) << "near the bus";

  seconds(2.5);
  EXPECT_EQ(brain().activeCamera(), chaseView(gc)) << "handed over after three seconds";
  EXPECT_TRUE(brain().blending());
  seconds(1.5);
  ASSERT_FALSE(brain().blending());
  EXPECT_EQ(screenCameras(), 1);
  // The screen camera shows the chase camera's pose of this very frame, and its lens.
  const Transform& chase = gc.cameraObj->transform();
  EXPECT_LT(distance(main.position(), chase.position()), 1e-3f);
  EXPECT_LT(angleBetween(main.rotation(), chase.rotation()), 0.01f);
  EXPECT_FLOAT_EQ(GameObject::find("Main Camera")->getComponent<Camera>()->fieldOfView,
                  gc.cameraObj->getComponent<Camera>()->fieldOfView);
  const float behind = dot(VehiclePhysics::playerVehicle()->transform().position() - chase.position(),
                           VehiclePhysics::playerVehicle()->transform().forward());
  EXPECT_GT(behind, 5.0f) << "the chase view looks on from behind the bus";
}

TEST_F(GameplayFlowTest, StartingTheEngineHandsOverAtOnceAndTheViewKeepsUpWithTheMovingBus) {
  GameControllerScript& gc = play(0);
  press(actions::kEngine);
  EXPECT_FALSE(gc.levelController->instCamera->enabled());
  EXPECT_EQ(brain().activeCamera(), chaseView(gc));
  seconds(2.0);
  Input::setAxis(actions::kThrottle, 1.0f);
  seconds(3.0);
  ASSERT_GT(VehiclePhysics::playerVehicle()->speedKmh(), 10.0f);
  // The chase camera has moved before the screen camera takes its pose: no frame of lag.
  const Transform& main = GameObject::find("Main Camera")->transform();
  const Transform& chase = gc.cameraObj->transform();
  EXPECT_LT(distance(main.position(), chase.position()), 1e-3f);
  EXPECT_LT(angleBetween(main.rotation(), chase.rotation()), 0.01f);
  Input::setAxis(actions::kThrottle, 0.0f);
}

TEST_F(GameplayFlowTest, TheCareerArrivalShowsTheDestinationWatchingTheBusGlideIn) {
  GameControllerScript& gc = play(0);
  press(actions::kEngine);
  seconds(2.0);
  LevelController& setup = *gc.levelController;
  platform::VirtualCamera& view = *setup.destCamera;
  const Vec3 end = gc.level->destinationPoint->position();
  EXPECT_LT(distance(view.follow()->position(), end), 0.01f) << "the destination view's target is placed";
  EXPECT_LT(distance(view.transform().position(), end), 40.0f);
  passEveryCheckpoint(gc);
  GameObject& career = *setup.NewLevelCompleteObject;
  ASSERT_TRUE(career.activeSelf()) << "the route opened the career destination";
  career.getComponent<NewCareerFinalDestination>()->onTriggerEnter(playerBody());
  frames(1);
  EXPECT_EQ(brain().activeCamera(), &view);
  EXPECT_EQ(view.lookAt(), &playerBody().transform());
  seconds(4.5);
  EXPECT_EQ(gc.currentState, State::isLevelClear);
}

TEST_F(GameplayFlowTest, AnOldTruckLevelEndsInTheHoldAreaUnderTheDestinationView) {
  GameControllerScript& gc = play(20);
  LevelController& setup = *gc.levelController;
  GameObject& area = *setup.LevelCompleteObject;
  EXPECT_FALSE(setup.NewLevelCompleteObject->activeSelf());
  EXPECT_FALSE(area.activeSelf()) << "hidden until the route's last checkpoint";
  EXPECT_LT(distance(area.transform().position(), gc.level->destinationPoint->position()), 0.01f);
  press(actions::kEngine);
  passEveryCheckpoint(gc);
  ASSERT_TRUE(area.activeSelf());
  EXPECT_EQ(LevelManager::instance->finalDestination.get(), &area);
  EXPECT_EQ(CareerArrowSystem::instance->finalDest.get(), &area) << "the arrow points at the hold area";
  // Glide the truck into the area: the area's own trigger starts the hold.
  gc.stopPlayer->StopPlayerStayKinematic(area.transform());
  auto* hold = area.getComponent<FinalDestination>();
  for (int i = 0; i < 300 && !hold->levelIsOver; ++i) frames(1);
  ASSERT_TRUE(hold->levelIsOver);
  frames(1);
  EXPECT_EQ(brain().activeCamera(), setup.destCamera.get());
  EXPECT_EQ(setup.destCamera->lookAt(), &area.transform());
  seconds(2.5);
  EXPECT_EQ(gc.currentState, State::isLevelClear);
}

TEST_F(GameplayFlowTest, ATimedLevelFailsWhenItsTimeRunsOut) {
  GameControllerScript& gc = play(3);
  ASSERT_TRUE(gc.level->useTimer);
  press(actions::kEngine);
  TimeController& timer = *TimeController::instance;
  ASSERT_TRUE(timer.startTimer);
  timer.totalTime = 2.0f;
  seconds(1.5);
  EXPECT_EQ(gc.currentState, State::isGamePlay);
  seconds(1.0);
  EXPECT_EQ(gc.currentState, State::isGameOver);
  EXPECT_TRUE(gc.gameOverDialogue->activeSelf());
}

TEST_F(GameplayFlowTest, TheNitrousSoundPlaysThroughAPool) {
  play(0);
  press(actions::kEngine);
  NosController* nos = GameObject::find("NitroButton")->getComponent<NosController>();
  ASSERT_NE(nos, nullptr);
  nos->NosAmount->setFillAmount(1.0f);
  press(actions::kNitro);
  ASSERT_TRUE(nos->isNosing);
  ASSERT_TRUE(nos->sounds);
  ASSERT_TRUE(nos->playNosSource);
  EXPECT_EQ(nos->playNosSource->transform().parent(), &nos->sounds->transform());
  EXPECT_TRUE(nos->playNosSource->isPlaying());
  EXPECT_EQ(nos->OnStartNOS.playCount(), 1);
}

TEST_F(GameplayFlowTest, TheGearLeverAndTheEngineButtonHearTheVehicleSpawn) {
  GameControllerScript& gc = play(0);
  auto* lever = findObjectOfType<GearButton>();
  auto* engineButton = findObjectOfType<EngineButton>();
  ASSERT_TRUE(lever && engineButton);
  EXPECT_TRUE(gc.onCarInstantiated->Contains(&lever->listener));
  EXPECT_TRUE(gc.onCarInstantiated->Contains(&engineButton->listener));
  EXPECT_EQ(VehiclePhysics::playerVehicle()->gear(), 1) << "the spawn put the lever, and the bus, in forward";
  press(actions::kEngine);
  seconds(2.0);
  press(actions::kGearDown);
  ASSERT_FALSE(lever->isForward);
  ASSERT_EQ(VehiclePhysics::playerVehicle()->gear(), -1);
  int nudges = 0;
  engineButton->toDoIfOtherButtonPressed.addListener([&] { ++nudges; });
  // The vehicle is announced again (as a respawn does): the lever returns to forward.
  gc.onCarInstantiated->Raise();
  seconds(0.1);
  EXPECT_TRUE(lever->isForward);
  EXPECT_EQ(VehiclePhysics::playerVehicle()->gear(), 1);
  EXPECT_EQ(nudges, 0) << "the engine button was pressed";
}

} // namespace
