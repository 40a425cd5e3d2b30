// The career route: route start, advancing checkpoint by checkpoint, the speed limit handed
// over, the route line, and the destination opening after the last checkpoint.

#include <gtest/gtest.h>

#include "core/level_flow_fixture.h"
#include "driving/car_speed_fine_checker.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "route/arrow_look_at.h"
#include "route/career_arrow_system.h"
#include "route/checkpoint.h"
#include "route/checkpoint_manager.h"
#include "scenes/prefabs/checkpoint_gate.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The constructor only stores the scene's recipe; route, gates and the other pointers stay null
// until play(0) has run the beforeCreation hook. A test therefore changes settings such as
// arrowOffset or the mode before play(0), and reads the pointers after it.
class CheckpointRouteTest : public flow_testing::LevelFlowTest {
protected:
  CheckpointRouteTest() {
    setMode(0, {});
    beforeCreation = [this] {
      Level& level = *allLevels[0];
      // Three gates of the scene's making, 30, 40 and 50 km/h.
      std::vector<content::CheckpointRecord> records;
      // Gate i stands at (10(i+1), 0, 30(i+1)) with a limit of 30 + 10i: gate 0 at (10, 0, 30)
      // with 30, gate 2 at (30, 0, 90) with 50. The line and speed checks below depend on these
      // numbers.
      for (int i = 0; i < 3; ++i)
        records.push_back(
            {{{10.0f * static_cast<float>(i + 1), 0, 30.0f * static_cast<float>(i + 1)}, 0}, 30 + 10 * i});
      route = &scenes::buildCheckpointChain(level.transform(), records);
      // Filled in CPArray order, so pass(i) and active(i) speak of the same checkpoint.
      for (const auto& cp : route->CPArray) gates.push_back(cp->gameObject().getComponent<CheckpointObject>());
      level.checkpointManager = route;
      destination = &GameObject::create("Destination");
      destination->transform().setPosition({5, 0, 200});
      // Hidden at the start, so that its being active later can only come from finishing the
      // route.
      destination->setActive(false);
      manager->finalDestination = destination;

      auto& sys = GameObject::create("Route");
      speed = &sys.addComponent<CarSpeedFineChecker>();
      arrows = &sys.addComponent<CareerArrowSystem>();
      arrows->controllerScript = gc;
      // The arrow system learns of the spawned vehicle through the controller's own event, so both
      // must hold the same channel.
      arrows->listener.Event_ = gc->onCarInstantiated;
      arrows->arrow = &GameObject::create("Arrow").addComponent<ArrowLookAt>();
      arrows->rendererArrow = &GameObject::create("Line").addComponent<platform::LineRenderer>();
      arrows->finalDest = destination;
      // Copied when the hook runs, not when the fixture is constructed, which lets a test set
      // another offset first.
      arrows->positionOfArrow = arrowOffset;
      arrows->positionOfMinimap = {0, 80, 0};
      arrows->minimapCamera = &GameObject::create("MinimapCamera");
    };
  }

  // A collider with the given tag passing the gate.
  void pass(int gate, const std::string& tag) {
    // Made after the scene load, which ends every object made before it.
    if (!player) player = &GameObject::create("Probe").addComponent<engine::BoxCollider>();
    // One collider serves for all passes, so the tag has to be set before the gate's handler looks
    // at it.
    player->gameObject().setTag(tag);
    // The handler is called directly, without a physics step. The tests check the result with no
    // frame in between, so a gate must advance the route within this call.
    gates[static_cast<size_t>(gate)]->onTriggerEnter(*player);
  }
  bool active(int i) const { return route->CPArray[static_cast<size_t>(i)]->gameObject().activeSelf(); }

  Checkpoint* route = nullptr;
  std::vector<CheckpointObject*> gates;
  GameObject* destination = nullptr;
  CarSpeedFineChecker* speed = nullptr;
  CareerArrowSystem* arrows = nullptr;
  // A Ref rather than a raw pointer, made on first use by pass(), so it belongs to the scene that
  // play(0) loaded.
  engine::Ref<engine::BoxCollider> player;
  Vec3 arrowOffset{0, 6, 0};
};

// Before any gate is passed, one gate is lit and the line holds 1 + 3 = 4 points: the arrow and
// all three checkpoints.
TEST_F(CheckpointRouteTest, TheRouteStartsAtTheFirstCheckpointWithTheWholeListOnTheLine) {
  play(0);
  frames(2);
  EXPECT_TRUE(active(0));
  EXPECT_FALSE(active(1));
  EXPECT_FALSE(active(2));
  EXPECT_EQ(route->CPIndex, 0);
  EXPECT_EQ(route->targetCheckpoint.get(), route->CPArray[0].get());
  EXPECT_EQ(arrows->arrow->Target.get(), route->CPArray[0].get());
  // Point 0 follows the arrow; then the first checkpoint and the rest, on the ground.
  ASSERT_EQ(arrows->rendererArrow->positionCount(), 4);
  EXPECT_EQ(arrows->rendererArrow->position(0), arrows->arrow->transform().position());
  EXPECT_EQ(arrows->rendererArrow->position(1), Vec3(10, 0, 30));
  // Index 3 is the last point, so this also proves that the gates are listed in route order.
  EXPECT_EQ(arrows->rendererArrow->position(3), Vec3(30, 0, 90));
}

// No frame runs between a pass and its checks, so index, target, arrow, limit and line must all be
// updated together by the pass itself.
TEST_F(CheckpointRouteTest, ThreeCheckpointsAdvanceOneByOneAndThenOpenTheDestination) {
  play(0);
  frames(2);
  pass(0, "Player");
  EXPECT_EQ(route->CPIndex, 1);
  EXPECT_EQ(gc->lastCheckpoint.get(), route->CPArray[0].get());
  EXPECT_EQ(route->targetCheckpoint.get(), route->CPArray[1].get());
  EXPECT_EQ(arrows->arrow->Target.get(), route->CPArray[1].get());
  // The limit handed over is that of the gate just passed (30), not that of the gate now aimed at
  // (40).
  EXPECT_EQ(speed->speedLimit, 30);
  EXPECT_FALSE(active(0));
  EXPECT_TRUE(active(1));
  EXPECT_FALSE(active(2));
  // The line starts at the checkpoint just reached.
  ASSERT_EQ(arrows->rendererArrow->positionCount(), 3);
  // The passed gate has left the list: the second gate at (20, 0, 60) moves up to point 1 and the
  // count falls from 4 to 3.
  EXPECT_EQ(arrows->rendererArrow->position(1), Vec3(20, 0, 60));

  pass(1, "Trailer"); // a trailer counts like the vehicle
  EXPECT_EQ(route->CPIndex, 2);
  EXPECT_EQ(gc->lastCheckpoint.get(), route->CPArray[1].get());
  EXPECT_EQ(speed->speedLimit, 40);
  // Two of three gates are behind, and the destination must still be closed.
  EXPECT_FALSE(destination->activeSelf());

  pass(2, "Player");
  // The index is now one past the end of CPArray, so it can no longer be used to look up a
  // checkpoint; the target comes from the destination instead.
  EXPECT_EQ(route->CPIndex, 3);
  EXPECT_EQ(gc->lastCheckpoint.get(), route->CPArray[2].get());
  EXPECT_EQ(speed->speedLimit, 50);
  EXPECT_FALSE(active(2));
  EXPECT_TRUE(destination->activeSelf());
  EXPECT_EQ(route->targetCheckpoint.get(), &destination->transform());
  EXPECT_EQ(arrows->arrow->Target.get(), &destination->transform());
  // The destination stands at height 0 but its point is at 6, the height of arrowOffset, while the
  // checkpoint points stayed on the ground.
  EXPECT_EQ(arrows->rendererArrow->position(1), Vec3(5, 6, 200));
}

TEST_F(CheckpointRouteTest, ASecondAfterTheVehicleIsSpawnedTheArrowAndTheMinimapRideOnIt) {
  // Differs from the fixture's 6, so the local position checked below must come from
  // positionOfArrow. It has to be set before play(0), where the hook reads it.
  arrowOffset = {0, 7, 0};
  play(0);
  frames(2);
  engine::VehiclePhysics* bus = engine::VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  // Two frames are far less than the one-second wait, so the arrow must not be attached yet.
  EXPECT_NE(arrows->arrow->transform().parent(), &bus->transform());
  // A tenth over the second, to be clear of the delay's edge.
  seconds(1.1);
  EXPECT_EQ(arrows->arrow->transform().parent(), &bus->transform());
  EXPECT_EQ(arrows->arrow->transform().localPosition(), Vec3(0, 7, 0));
  engine::Transform& mini = arrows->minimapCamera->transform();
  EXPECT_EQ(mini.parent(), &bus->transform());
  EXPECT_EQ(mini.localPosition(), Vec3(0, 80, 0));
  // A dot product above 0.999 allows about 2.5 degrees between the camera's view and the vehicle's
  // downward axis.
  EXPECT_GT(glm::dot(mini.forward(), bus->transform().up() * -1.0f), 0.999f); // looking straight down
  // Point 0 is refreshed frame by frame, so it needs one more frame to catch up with the arrow's
  // new parent.
  frames(1);
  EXPECT_EQ(arrows->rendererArrow->position(0), arrows->arrow->transform().position());
}

TEST_F(CheckpointRouteTest, OnlyThePlayerAndTheTrailerCount) {
  play(0);
  frames(2);
  // The lower-case "player" shows that the tag is compared with case. Since each refused pass
  // leaves the index at 0, the three cases can share one scene.
  for (const char* tag : {"Untagged", "Traffic", "player"}) {
    pass(0, tag);
    EXPECT_EQ(route->CPIndex, 0) << tag;
  }
}

TEST_F(CheckpointRouteTest, ARouteOfAnotherLevelDoesNothing) {
  play(0);
  frames(2);
  // Cleared after the route has started, so the tag, the gate and the index are all right and only
  // this flag can stop the pass.
  route->isCurrentLevel = false;
  pass(0, "Player");
  EXPECT_EQ(route->CPIndex, 0);
}

TEST_F(CheckpointRouteTest, OutsideCareerTheArrowSystemHidesTheMinimapAndIgnoresCalls) {
  // Replaces the career mode set by the fixture's constructor, and so must come before play(0).
  setMode(0, {.mode = ModeType::EasyParking});
  play(0);
  frames(2);
  // Called by hand, because the calls themselves must do nothing outside career, whoever makes
  // them.
  arrows->FindPlayer();
  EXPECT_FALSE(arrows->minimapCamera->activeSelf());
  arrows->ArrowPointTo(destination->transform());
  EXPECT_FALSE(arrows->arrow->Target);
}

class SequencerTest : public testing_support::EngineTest {};

TEST_F(SequencerTest, GatesLightOneAfterTheOtherThenTheFinish) {
  auto& mgrObj = GameObject::create("Sequencer");
  // Kept inactive while the list and the finish are filled in, because the manager arranges its
  // gates as soon as it is activated; the checks follow setActive(true) without a frame.
  mgrObj.setActive(false);
  auto& mgr = mgrObj.addComponent<CheckpointManager>();
  std::vector<CheckPoints*> gates;
  for (int i = 0; i < 2; ++i) gates.push_back(&GameObject::create("Gate").addComponent<CheckPoints>());
  for (auto* g : gates) mgr.checkPoints.emplace_back(g);
  // Left as created, so the check that it is hidden shows the manager's doing.
  mgr.levelFinish = &GameObject::create("Finish");
  mgrObj.setActive(true);
  EXPECT_TRUE(gates[0]->gameObject().activeSelf());
  EXPECT_FALSE(gates[1]->gameObject().activeSelf());
  EXPECT_FALSE(mgr.levelFinish->activeSelf());
  // Raising the gate's event stands in for a vehicle driving through; the manager must already be
  // subscribed to it.
  gates[0]->onGateCheck.invoke();
  EXPECT_FALSE(gates[0]->gameObject().activeSelf());
  EXPECT_TRUE(gates[1]->gameObject().activeSelf());
  EXPECT_EQ(mgr.CurrentCP.get(), &gates[1]->transform());
  // After the last gate there is no next one, so the finish is shown and becomes CurrentCP.
  gates[1]->onGateCheck.invoke();
  EXPECT_TRUE(mgr.levelFinish->activeSelf());
  EXPECT_EQ(mgr.CurrentCP.get(), &mgr.levelFinish->transform());
}

TEST_F(SequencerTest, WithoutGatesInUseTheFinishShowsAtOnce) {
  auto& mgrObj = GameObject::create("Sequencer");
  mgrObj.setActive(false);
  auto& mgr = mgrObj.addComponent<CheckpointManager>();
  mgr.useCPs = false;
  auto* gate = &GameObject::create("Gate").addComponent<CheckPoints>();
  mgr.checkPoints.emplace_back(gate);
  mgr.levelFinish = &GameObject::create("Finish");
  // Hidden by hand, so that its being active below shows that the manager turned it on.
  mgr.levelFinish->setActive(false);
  mgrObj.setActive(true);
  // With useCPs off, a listed gate is hidden too, not merely skipped.
  EXPECT_FALSE(gate->gameObject().activeSelf());
  EXPECT_TRUE(mgr.levelFinish->activeSelf());
  EXPECT_EQ(mgr.CurrentCP.get(), &mgr.levelFinish->transform());
}

} // namespace
