// Bus stops: the arrival, the leaving passengers before the boarding ones, the doors closing
// after the last passenger, the reward, the walking-away passengers' look-ahead, and the bus's
// seat bookkeeping.

#include <gtest/gtest.h>

#include "core/level_flow_fixture.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "route/bus_stop_parking.h"
#include "route/passenger_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/passenger_feedback_controller.h"
#include "scenes/prefabs/bus_stop.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// The waypoints are children of the path object, named by index ("Away_0", "Away_1"), and enter
// the path's list in the order given, which is the order of walking.
platform::WaypointPath& makePath(const std::string& name, const std::vector<Vec3>& points) {
  auto& g = GameObject::create(name);
  auto& path = g.addComponent<platform::WaypointPath>();
  int i = 0;
  for (const Vec3& p : points) {
    auto& w = GameObject::create(name + "_" + std::to_string(i++), &g.transform());
    w.transform().setPosition(p);
    path.waypoints.emplace_back(&w.transform());
  }
  return path;
}

// A passenger as the scene makes them, standing at a world position.
PassengerController& makePassenger(const std::string& name, Vec3 at, bool leaves, float delay) {
  // Built without a parent, so the position given is also the world position.
  PassengerController& p = scenes::buildPassenger(nullptr, name, at, 0.0f, 0);
  p.ExitPassenger = leaves;
  p.MoveToPathDelay = delay;
  return p;
}

// The level flow scene on flat ground with one stop of the scene's making (without the hunger
// rules it is given in the levels) some way ahead of the bus, which carries the scene's
// passenger side with two seat models, two enter paths and one exit path.
class BusStopTest : public flow_testing::LevelFlowTest {
protected:
  // The callback is only stored here and runs later, while the level is created. It reads leaving,
  // boarding and restaurant at that time, so a test sets them before start(). The seat count, in
  // contrast, is copied into the layout right away, in this constructor.
  BusStopTest() {
    scenes::definePassengerLayer();
    setMode(0, {});
    vehicleLayout = {.seats = seatModels, .enterPaths = 2, .exitPaths = 1};
    beforeCreation = [this] {
      auto& ground = GameObject::create("Ground");
      ground.setTag("Ground");
      // A box 1 m thick with its centre half a metre down puts the surface at y = 0.
      ground.addComponent<engine::BoxCollider>(Vec3(400, 1, 400)).setCenter({0, -0.5f, 0});
      // Far enough back that the bus does not reach into the stop where it stands.
      allLevels[0]->instantiationPoint->setPosition({0, 0.5f, -20});
      bars = gc->topBottomBar.get();
      feedback = canvas->getComponentInChildren<PassengerFeedBackController>(true);
      // A starting value other than 0, so that a later "0%" can be recognised as a reset.
      feedback->PassengersHungerPercentText->setText("40%");

      content::BusStopRecord record;
      record.pose = {{2, 0, 10}, 30};
      record.leaving = leaving;
      record.boarding = boarding;
      record.restaurant = restaurant;
      stop = &scenes::buildBusStop(GameObject::create("BusStops").transform(), record, 1);
      stop->onDoneParking.addListener([this] { ++doneParking; });
      stop->onPassengerPickedSucessFully.addListener([this] { ++picked; });
    };
  }

  // Creates the level and then looks up what exists only afterwards, so the pointers to the bus,
  // its seats and its collider are null before this call. It returns void because the ASSERT
  // macros need that.
  void start() {
    play(0);
    // Each feedback adds one letter to a shared string: x for a passenger out, e for one in, d for
    // the door. The string therefore keeps the order of events across all three.
    feedbacks->PersonExitFeedback.addListener([this] { order.push_back('x'); });
    feedbacks->PersonEnterFeedback.addListener([this] { order.push_back('e'); });
    feedbacks->BusDoorOpenCloseFeedback.addListener([this] { order.push_back('d'); });
    seconds(1.0);
    bus = engine::VehiclePhysics::playerVehicle();
    ASSERT_NE(bus, nullptr);
    seats = bus->getComponent<PassengerEnterExitController>();
    ASSERT_NE(seats, nullptr);
    // The bus's body, tagged as the player's.
    playerCollider = bus->gameObject().getComponentInChildren<engine::BoxCollider>();
    ASSERT_NE(playerCollider, nullptr);
    ASSERT_TRUE(playerCollider->compareTag("Player"));
  }
  // Hands the bus's collider to the trigger handler directly, so no test has to drive the bus into
  // the stop.
  void arrive() { stop->onTriggerEnter(*playerCollider); }
  // The leaving passengers come first in the stop's list and the boarding ones after them, so the
  // first boarder has the index `leaving`.
  PassengerController* passenger(size_t i) const { return stop->passenegrsList[i].get(); }

  // The values from here to `restaurant` describe the stop and the bus; the members below are
  // filled in by the callback and by start().
  int seatModels = 2;
  int leaving = 0;
  int boarding = 2;
  bool restaurant = false;
  GameObject* bars = nullptr;
  PassengerFeedBackController* feedback = nullptr;
  PassengerEnterExitController* seats = nullptr;
  BusStopParking* stop = nullptr;
  engine::VehiclePhysics* bus = nullptr;
  engine::BoxCollider* playerCollider = nullptr;
  int doneParking = 0, picked = 0;
  std::string order;
};

// A collider tagged otherwise than the player's must leave the stop untouched. The second arrival
// comes while the bus is still being handled and must not raise the event again, since that would
// start the passengers twice.
TEST_F(BusStopTest, OnlyThePlayerStartsTheStopAndOnlyOnce) {
  start();
  auto& stranger = GameObject::create("Stranger");
  stranger.setTag("Traffic");
  stop->onTriggerEnter(stranger.addComponent<engine::BoxCollider>());
  EXPECT_FALSE(stop->reached);
  EXPECT_EQ(doneParking, 0);

  arrive();
  EXPECT_TRUE(stop->reached);
  EXPECT_EQ(doneParking, 1);
  EXPECT_FALSE(stop->Arrow->activeSelf());
  EXPECT_FALSE(gc->hudPanel->activeSelf());
  EXPECT_TRUE(bars->activeSelf());
  ASSERT_NE(bus->rigidbody(), nullptr);
  // The bus is taken out of the physics while it glides and waits, so nothing can push it off the
  // stop.
  EXPECT_TRUE(bus->rigidbody()->isKinematic());
  const float height = bus->transform().position().y;

  seconds(0.5);
  arrive();
  EXPECT_EQ(doneParking, 1);
  // Together with the 0.5 s above this is 1.2 s after the arrival, by when the glide is over and
  // the door is open. The position and the heading of 30 degrees are those of the stop's record.
  seconds(0.7);
  // The bus glided onto the stop, kept its height and turned to the stop's heading.
  const Vec3 at = bus->transform().position();
  EXPECT_NEAR(at.x, 2.0f, 0.05f);
  EXPECT_NEAR(at.z, 10.0f, 0.05f);
  EXPECT_NEAR(at.y, height, 0.05f);
  EXPECT_NEAR(bus->transform().eulerAngles().y, 30.0f, 0.5f);
  EXPECT_TRUE(seats->DoorAnimator->isInState("DoorOpen"));
}

struct StartCase {
  int leaving;
  float boardersStartAfter; // seconds after the arrival
};

class BusStopStartTest : public BusStopTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(BusStopStartTest, BoardersStartAfterTheLeavingPassengers) {
  leaving = GetParam().leaving;
  start();
  seats->TotalPassengerSittingInBus = leaving; // the ones who leave sat in the bus
  arrive();
  PassengerController& first = *passenger(static_cast<size_t>(leaving));
  // Looks 0.05 s before and 0.05 s after the expected moment. With nobody leaving that is 1.15 s
  // and 1.25 s after the arrival, so the start time is pinned from both sides.
  seconds(GetParam().boardersStartAfter - 0.05);
  EXPECT_FALSE(first.mySpline->moving());
  seconds(0.1);
  EXPECT_TRUE(first.mySpline->moving());
  // rfind with position 0 is a prefix test, so any state whose name begins with "Walk" will do.
  EXPECT_TRUE(first.myAnimator->currentState().rfind("Walk", 0) == 0) << first.myAnimator->currentState();
}

// One leaving passenger holds the boarders back by 2 s, from 1.2 to 3.2.
INSTANTIATE_TEST_SUITE_P(Cases, BusStopStartTest, ::testing::Values(StartCase{0, 1.2f}, StartCase{1, 3.2f}));

TEST_F(BusStopTest, LeavingPassengersWalkOutBeforeTheBoardersWalkInAndTheDoorsCloseAfterTheLast) {
  leaving = 1;
  boarding = 2;
  start();
  // No one has boarded yet, so the passenger who will leave is entered by hand, both in the count
  // and as a visible seat model. Leaving has to undo both.
  seats->TotalPassengerSittingInBus = 1;
  seats->PassengersList[0]->setActive(true);
  frames(1);
  EXPECT_FALSE(passenger(0)->gameObject().activeSelf()); // the leaving one waits hidden in the bus
  const int pointsBefore = points->myPoints;
  arrive();
  seconds(1.3);
  EXPECT_TRUE(passenger(0)->gameObject().activeSelf());
  EXPECT_EQ(seats->TotalPassengerSittingInBus, 0);
  EXPECT_FALSE(seats->PassengersList[0]->activeSelf());
  // Polls for up to 10 s instead of waiting a fixed time, since walking times depend on the paths.
  // Three calls are due: one passenger out and two in.
  for (int i = 0; i < 100 && stop->callCounter < 3; ++i) seconds(0.1);
  ASSERT_EQ(stop->callCounter, 3);
  // Door open, one out, two in; the doors still open until the last one is counted.
  EXPECT_EQ(order, "dxee");
  EXPECT_TRUE(seats->DoorAnimator->isInState("DoorOpen"));
  EXPECT_EQ(picked, 0);
  // The end comes in two stages after the last passenger: the doors close first, and the picked
  // event follows later. At this point the doors are shut and the event is still pending.
  seconds(0.6);
  EXPECT_TRUE(seats->DoorAnimator->isInState("DoorClose"));
  EXPECT_EQ(order, "dxeed");
  EXPECT_EQ(picked, 0);
  seconds(1.0);
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(seats->TotalPassengerSittingInBus, 2);
  EXPECT_TRUE(seats->PassengersList[0]->activeSelf());
  EXPECT_TRUE(seats->PassengersList[1]->activeSelf());
  EXPECT_FALSE(passenger(1)->gameObject().activeSelf()); // seated: the walker is hidden
  EXPECT_FALSE(bus->rigidbody()->isKinematic());
  EXPECT_TRUE(gc->hudPanel->activeSelf());
  EXPECT_FALSE(bars->activeSelf());
  // The release of the bus, the panels, the points and the satisfaction are checked together once
  // the picked event has fired, as the player gets control back at the end of the sequence.
  EXPECT_EQ(points->myPoints, pointsBefore + stop->pointsToIncrement);
  EXPECT_EQ(feedback->incrementsRequested, 1);
  // The leaving passenger reached the end of its way and is gone.
  seconds(5.0);
  EXPECT_FALSE(passenger(0)->gameObject().activeSelf());
}

// closeBusDoor counts its calls and acts on the one that matches the number of passengers, here
// the third. Until then neither timer may be pending, or the doors would shut on someone still
// walking.
TEST_F(BusStopTest, TheDoorsWaitForEveryPassengerOfTheStop) {
  boarding = 3;
  start();
  stop->closeBusDoor();
  stop->closeBusDoor();
  EXPECT_FALSE(seats->isInvoking("clsDoor"));
  EXPECT_FALSE(stop->isInvoking("callPasngrPickedEvent"));
  stop->closeBusDoor();
  EXPECT_TRUE(seats->isInvoking("clsDoor"));
  EXPECT_TRUE(stop->isInvoking("callPasngrPickedEvent"));
}

// With nobody to walk, no passenger will ever call closeBusDoor, so the stop has to start the
// closing itself. Otherwise the bus would stay kinematic and the player would be stuck.
TEST_F(BusStopTest, AStopWithoutPassengersReleasesTheBus) {
  boarding = 0;
  start();
  arrive();
  seconds(1.3);
  EXPECT_TRUE(seats->isInvoking("clsDoor"));
  seconds(2.0);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(bus->rigidbody()->isKinematic());
}

struct RewardCase {
  bool restaurant;
  bool rewarded;
};

class BusStopRewardTest : public BusStopTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(BusStopRewardTest, PointsAndSatisfactionOnlyAtAnOrdinaryStop) {
  restaurant = GetParam().restaurant;
  start();
  const int pointsBefore = points->myPoints;
  arrive();
  // Waits up to 20 s for the event and leaves the loop as soon as it has fired.
  for (int i = 0; i < 200 && picked == 0; ++i) seconds(0.1);
  ASSERT_EQ(picked, 1);
  EXPECT_EQ(points->myPoints - pointsBefore, GetParam().rewarded ? 200 : 0);
  EXPECT_EQ(feedback->incrementsRequested, GetParam().rewarded ? 1 : 0);
  // A restaurant stop pays no points and raises no satisfaction, but it takes the hunger shown
  // from the seeded 40% down to 0%. An ordinary stop does the reverse and leaves the text alone.
  EXPECT_EQ(feedback->PassengersHungerPercentText->text, GetParam().restaurant ? "0%" : "40%");
}

INSTANTIATE_TEST_SUITE_P(Cases, BusStopRewardTest, ::testing::Values(RewardCase{false, true}, RewardCase{true, false}));

// The rear passenger starts 1.5 units behind the front one and walks at 1.2 units per second, so
// after about 0.42 s the gap is below one unit and it must halt.
TEST_F(BusStopTest, AWalkingAwayPassengerWaitsWhileAnotherIsAheadAndWalksOnWhenClear) {
  boarding = 0;
  start();
  auto& path = makePath("Away", {{0, 0, 30}, {0, 0, 60}});
  PassengerController& rear = makePassenger("Rear", {0, 0, 30}, false, 0);
  PassengerController& front = makePassenger("Front", {0, 0, 31.5f}, false, 0);
  frames(2);
  rear.mySpline->setPath(&path);
  rear.mySpline->speed = 1.2f;
  rear.mySpline->startMoving();
  // Set by hand because this passenger was put on its path directly and not sent off by a stop.
  rear.movementStarted = true;
  seconds(0.5); // the rear one closes in to within a unit
  EXPECT_TRUE(rear.stoped);
  EXPECT_TRUE(rear.mySpline->paused());
  EXPECT_EQ(rear.myAnimator->currentState(), "Idle0");
  const float heldAt = rear.transform().position().z;
  seconds(1.0);
  EXPECT_NEAR(rear.transform().position().z, heldAt, 0.01f);

  front.transform().setPosition({20, 0, 31.5f});
  // Clearing the way takes effect in two steps: the stopped flag drops within a few frames, while
  // the spline stays paused a little longer before the walk resumes.
  frames(3);
  EXPECT_FALSE(rear.stoped);
  EXPECT_TRUE(rear.mySpline->paused()); // not before 0.4 s
  seconds(0.3);
  EXPECT_TRUE(rear.mySpline->paused());
  seconds(0.5);
  EXPECT_FALSE(rear.mySpline->paused());
  EXPECT_TRUE(rear.myAnimator->currentState().rfind("Walk", 0) == 0);
  seconds(1.0);
  EXPECT_GT(rear.transform().position().z, heldAt + 0.5f);
}

TEST_F(BusStopTest, ARouteEndingAtAStopClearsTheLevelAfterTheGivenTime) {
  start();
  gc->StartEngineNow();
  seconds(3.0);
  // Shown by hand, so that finding them hidden later proves that the level clear did it.
  bars->setActive(true);
  const int before = clearsRaised;
  stop->levelClear(2.0f);
  // The two waits bracket the 2 s delay: nothing at 1.9 s, the clear raised exactly once by 2.1 s.
  seconds(1.9);
  EXPECT_EQ(clearsRaised, before);
  EXPECT_TRUE(bars->activeSelf());
  seconds(0.2);
  EXPECT_EQ(clearsRaised, before + 1);
  EXPECT_FALSE(bars->activeSelf());
}

TEST_F(BusStopTest, DeletingTheBusHidesItAndTheFireTruckSequencePlays) {
  start();
  int water = 0;
  seats->playableDirectorOfTruckWaterThrowing.addListener([&] { ++water; });
  stop->fireTruckPlayCutSceneOfWater();
  EXPECT_EQ(water, 1);
  // The bus is hidden and not destroyed, so the pointer stays usable for the check below. The
  // follow-up runs from a timer that has gone off by 1.1 s.
  stop->deleteBus();
  EXPECT_FALSE(bus->gameObject().activeSelf());
  EXPECT_TRUE(stop->isInvoking("setNewVehItems"));
  seconds(1.1);
  EXPECT_FALSE(stop->isInvoking("setNewVehItems"));
}

// The count may exceed the number of seat models. With two models and three passengers, the first
// removal takes the count from 3 to 2 and changes no model, and the second takes it to 1 and hides
// model 1. The models shown are thus the first ones up to the count.
TEST_F(BusStopTest, SeatsBeyondTheModelsAreCountedWithoutAModel) {
  start();
  for (int i = 0; i < 3; ++i) seats->enableAnyPassenger();
  EXPECT_EQ(seats->TotalPassengerSittingInBus, 3);
  EXPECT_TRUE(seats->PassengersList[0]->activeSelf());
  EXPECT_TRUE(seats->PassengersList[1]->activeSelf());
  seats->disableAnyPassenger(); // the third had no model
  EXPECT_EQ(seats->TotalPassengerSittingInBus, 2);
  EXPECT_TRUE(seats->PassengersList[1]->activeSelf());
  seats->disableAnyPassenger();
  EXPECT_EQ(seats->TotalPassengerSittingInBus, 1);
  EXPECT_FALSE(seats->PassengersList[1]->activeSelf());
  EXPECT_TRUE(seats->PassengersList[0]->activeSelf());
  // The label catches up with the count in the next frame.
  frames(1);
  EXPECT_EQ(gc->PassengerSittngInBusText->text, "1");
}

// Despite their names the two methods deal the paths out in rotation: with two enter paths the
// third request gets the first one again, and a single exit path is returned each time. The
// position is kept in the bus's component, so it carries over from one stop to the next.
TEST_F(BusStopTest, PathsAreHandedOutInTurnAcrossStops) {
  start();
  std::vector<platform::WaypointPath*> got;
  for (int i = 0; i < 3; ++i) got.push_back(seats->giveRandomEnterInBus());
  EXPECT_EQ(got[0], seats->pathEnterList[0].get());
  EXPECT_EQ(got[1], seats->pathEnterList[1].get());
  EXPECT_EQ(got[2], seats->pathEnterList[0].get());
  EXPECT_EQ(seats->giveRandomExitFromBus(), seats->pathExitList[0].get());
  EXPECT_EQ(seats->giveRandomExitFromBus(), seats->pathExitList[0].get());
}

} // namespace
