// The bus stops of the gameplay scene: level 0's stop is built from the level list with its
// waiting passenger, the bus carries its seats, door and passenger paths, and a stop served
// by the bus seats the passenger and shows the count on the HUD; at a stop the door hisses,
// the passengers click in and out with a puff at the door, and the arrival chimes.

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "core/progress_manager.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/preference_store.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "route/bus_stop_parking.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_controller.h"
#include "route/passenger_enter_exit_controller.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_registry.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// The constructor opens level 0 and takes its bus, but cannot assert on it, so each test checks
// the pointer before using it.
class GameplayStopsTest : public testing_support::GameplaySceneFixture {
protected:
  GameplayStopsTest() {
    play(0);
    bus = VehiclePhysics::playerVehicle();
  }
  VehiclePhysics* bus = nullptr;
};

TEST_F(GameplayStopsTest, TheLevelsStopAndTheBusPassengerSideAreBuilt) {
  ASSERT_NE(bus, nullptr);
  const auto stops = findObjectsOfType<BusStopParking>();
  ASSERT_EQ(stops.size(), 1u); // only the chosen level's stops are open
  ASSERT_FALSE(stops[0]->passenegrsList.empty());
  for (const auto& p : stops[0]->passenegrsList) {
    EXPECT_EQ(p->gameObject().layer(), LayerMask::nameToLayer("Passenger"));
    EXPECT_TRUE(p->myAnimator);
    EXPECT_TRUE(p->mySpline);
  }
  auto* seats = bus->getComponent<PassengerEnterExitController>();
  ASSERT_NE(seats, nullptr);
  // Code that reaches the seats through the static instance must get the component on this very
  // bus.
  EXPECT_EQ(PassengerEnterExitController::instance.get(), seats);
  EXPECT_FALSE(seats->PassengersList.empty());
  // The seated figures exist from the start but are hidden; boarding shows them, as the next test
  // finds with the first one.
  for (const auto& s : seats->PassengersList) EXPECT_FALSE(s->activeSelf());
  EXPECT_FALSE(seats->pathEnterList.empty());
  EXPECT_FALSE(seats->pathExitList.empty());
  EXPECT_TRUE(seats->DoorAnimator);
}

TEST_F(GameplayStopsTest, ServingTheStopSeatsItsPassengersAndGivesTheBusBack) {
  ASSERT_NE(bus, nullptr);
  BusStopParking* stop = findObjectsOfType<BusStopParking>().front();
  int boarding = 0;
  // Passengers marked ExitPassenger get off here, so only the others count as boarding. A list of
  // one unmarked passenger gives 1.
  for (const auto& p : stop->passenegrsList) boarding += p->ExitPassenger ? 0 : 1;
  auto* body = bus->gameObject().getComponentInChildren<BoxCollider>();
  ASSERT_NE(body, nullptr);
  // The collider is handed to the stop directly below, so its tag is checked first, as a drive
  // into the stop would present it.
  ASSERT_TRUE(body->compareTag("Player"));
  const int pointsBefore = PointsController::instance->myPoints;
  // Calling the handler starts the stop without driving there. The body turns kinematic within
  // this call, and the test takes that flag as the sign that the stop is still busy.
  stop->onTriggerEnter(*body);
  EXPECT_TRUE(bus->rigidbody()->isKinematic());
  auto* seats = bus->getComponent<PassengerEnterExitController>();
  // Waits at most 300 steps of 0.1 s, 30 s of simulated time. If the stop never finishes, the next
  // check fails and the test does not hang.
  for (int i = 0; i < 300 && bus->rigidbody()->isKinematic(); ++i) seconds(0.1);
  EXPECT_FALSE(bus->rigidbody()->isKinematic());
  // The bus starts empty, so the total equals the number that boarded.
  EXPECT_EQ(seats->TotalPassengerSittingInBus, boarding);
  EXPECT_TRUE(seats->PassengersList[0]->activeSelf());
  EXPECT_TRUE(seats->DoorAnimator->isInState(seats->MyDoorCloseAnimName));
  EXPECT_EQ(PointsController::instance->myPoints, pointsBefore + stop->pointsToIncrement);
  // The HUD is given a frame to pick up the new total before its text is read.
  frames(1);
  EXPECT_EQ(GameControllerScript::instance->PassengerSittngInBusText->text, std::to_string(boarding));
}

TEST_F(GameplayStopsTest, TheDoorEffectsPuffAtTheBusDoorForTwoSeconds) {
  ASSERT_NE(bus, nullptr);
  auto* seats = bus->getComponent<PassengerEnterExitController>();
  ASSERT_FALSE(seats->psngrEnterExitParticlePos.empty());
  Transform& at = *seats->psngrEnterExitParticlePos.front();
  // Only the difference is tested, so the door point may already have children of its own.
  const int before = at.childCount();
  MMAllFeedBacksManager::instance->enterParticle();
  frames(1);
  EXPECT_EQ(at.childCount(), before + 1);
  // A little more than the two seconds of the effect, so that it has been removed by the time of
  // the count.
  seconds(2.2);
  EXPECT_EQ(at.childCount(), before);
}

// Kept apart from GameplayStopsTest because that fixture's constructor opens level 0, and this
// test needs level 1.
class GameplayStopEffectsTest : public testing_support::GameplaySceneFixture {};

TEST_F(GameplayStopEffectsTest, AStopPlaysItsSoundsAndPuffsAtTheDoorAsPassengersStepOutAndIn) {
  play(1); // its second stop: two get off, three get on
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  auto* seats = bus->getComponent<PassengerEnterExitController>();
  ASSERT_NE(seats, nullptr);
  // The first stop is skipped, so its two passengers are seated by hand; without them nobody would
  // be on board to get off at the second stop.
  for (int i = 0; i < 2; ++i) seats->enableAnyPassenger(); // seated at the first stop
  GameObject* stopObj = GameObject::find("BusStop_2");
  ASSERT_NE(stopObj, nullptr);
  auto* stop = stopObj->getComponent<BusStopParking>();
  auto* registry = MMAllFeedBacksManager::instance.get();
  ASSERT_NE(registry, nullptr);
  // Gives null both when the child is missing and when it has no audio source, so the single
  // assert below covers either case.
  auto source = [&](const char* name) {
    Transform* t = registry->transform().find(name);
    return t ? t->gameObject().getComponent<platform::AudioSource>() : nullptr;
  };
  platform::AudioSource* chime = source("CheckpointChime");
  platform::AudioSource* door = source("DoorSound");
  platform::AudioSource* step = source("StepSound");
  ASSERT_TRUE(chime && door && step);
  Transform& puffAt = *seats->psngrEnterExitParticlePos.front();

  // The bus glides straight there, past the first stop, which is left out.
  GameObject::find("BusStop_1")->setActive(false);
  bool chimed = false, hissed = false, clicked = false;
  std::set<std::string> puffs;
  stop->onTriggerEnter(*bus->gameObject().getComponentInChildren<BoxCollider>());
  // Read before any frame has passed: the chime must sound within the trigger call itself.
  chimed = chime->oneShotCount() > 0;
  for (int i = 0; i < 1500 && bus->rigidbody()->isKinematic(); ++i) {
    frames(1);
    // The counts are sampled each frame and the result is latched, so a sound that has ended by
    // the last frame is still remembered.
    hissed |= door->oneShotCount() > 0;
    clicked |= step->oneShotCount() > 0;
    // An effect counts only while it has live particles, not merely by being attached to the door.
    // The set keeps one name however many frames or passengers show it.
    for (Transform* c : puffAt.children())
      if (auto* ps = c->gameObject().getComponent<platform::ParticleSystem>(); ps && ps->particleCount() > 0)
        puffs.insert(c->gameObject().name());
  }
  ASSERT_FALSE(bus->rigidbody()->isKinematic()) << "the stop gave the bus back";
  EXPECT_TRUE(chimed) << "the arrival chimes";
  EXPECT_TRUE(hissed);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(registry->BusDoorOpenCloseFeedback.playCount(), 2) << "open and shut";
  // The two exits match the two passengers seated by hand, and the three entries are the ones
  // waiting at this stop.
  EXPECT_EQ(registry->PersonExitFeedback.playCount(), 2);
  EXPECT_EQ(registry->PersonEnterFeedback.playCount(), 3);
  EXPECT_EQ(puffs, (std::set<std::string>{"PassengerEnterEffect", "PassengerExitEffect"}));
}

} // namespace
