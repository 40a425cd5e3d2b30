// An AI car's forward and side sensing: how it slows, stops and resumes behind another AI car
// and behind the player (the career scenes and elsewhere), and what its headlights and engine
// sound do meanwhile.

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

#include "traffic_fixture.h"

namespace {

using engine::Vec3;
using traffic_testing::kEndlessScene;
using traffic_testing::kGameplayScene;
using traffic_testing::TrafficTest;

constexpr float kDt = 0.1f;
constexpr float kStartSpeed = 10.0f;
constexpr float kCruise = -1.0f; // stands for the car's own cruising speed in a table

float eased(float from, float to, float rate) { return from + (to - from) * rate * kDt; }

// A car at the origin facing +Z with its sensing on, ready for one sensing step.
class CarSensingTest : public TrafficTest {
protected:
  void setUpScene(int scene, const Vec3& playerAt, float playerKmh) {
    enterScene(scene);
    bus = &makePlayer(playerAt);
    car = &makeCar({0, 0, 0});
    setPlayerSpeed(*bus, playerKmh);
    bus->transform().setPosition(playerAt); // undo the drift of the speed-up frames
    car->transform().setPosition({0, 0, 0});
    car->startChecking = true;
    car->refSplineScrpt->speed = kStartSpeed;
  }
  void senseOnce() {
    // The car's entry follows its pose every frame; here the one step is run by hand.
    car->sense(kDt);
  }
  engine::VehiclePhysics* bus = nullptr;
  CarAiController* car = nullptr;
};

TEST_F(CarSensingTest, ThePlayersSpeedIsReadFromItsVehicle) {
  setUpScene(kEndlessScene, {0, 0, 100}, 50);
  EXPECT_NEAR(bus->speedKmh(), 50.0f, 0.5f);
}

struct CarAheadCase {
  float distance;
  std::optional<float> target; // eased toward at 0.5 per second, or nothing when it stops
  bool pausedBefore;
  bool pausedAfter;
};

class CarAheadTest : public CarSensingTest, public testing::WithParamInterface<CarAheadCase> {};

TEST_P(CarAheadTest, SlowsStopsOrResumesByTheGapToTheCarAhead) {
  const CarAheadCase& c = GetParam();
  setUpScene(kEndlessScene, {0, 0, -150}, 0);
  CarAiController& ahead = makeCar({0, 0, c.distance});
  frames(1);
  car->transform().setPosition({0, 0, 0});
  car->refSplineScrpt->speed = kStartSpeed;
  ahead.startChecking = false;
  if (c.pausedBefore) car->refSplineScrpt->pause(0);
  senseOnce();
  EXPECT_EQ(car->refSplineScrpt->paused(), c.pausedAfter) << c.distance;
  const float target =
      c.target ? (*c.target == kCruise ? static_cast<float>(car->mySpeedSetAtStart) : *c.target) : kStartSpeed;
  const float expected = c.target ? eased(kStartSpeed, target, 0.5f) : kStartSpeed;
  EXPECT_NEAR(car->refSplineScrpt->speed, expected, 1e-4f) << c.distance;
}

INSTANTIATE_TEST_SUITE_P(Gaps, CarAheadTest,
                         testing::Values(CarAheadCase{12, 2.0f, false, false}, CarAheadCase{25, 2.0f, false, false},
                                         CarAheadCase{10, 2.0f, false, false},
                                         CarAheadCase{9, std::nullopt, false, true},
                                         CarAheadCase{30, kCruise, true, false}));

struct PlayerAheadCase {
  int scene;
  float distance;
  float playerKmh;
  float startSpeed;
  float target; // kCruise: the car's cruising speed
  float rate;
  bool paused;
  bool muted;
};

class PlayerAheadTest : public CarSensingTest, public testing::WithParamInterface<PlayerAheadCase> {};

TEST_P(PlayerAheadTest, EasesByTheGapToThePlayerAndFlashesItsHeadlights) {
  const PlayerAheadCase& c = GetParam();
  setUpScene(c.scene, {0, 0, c.distance}, c.playerKmh);
  car->refSplineScrpt->speed = c.startSpeed;
  car->engineSound->mute = !c.muted;
  senseOnce();
  const float target = c.target == kCruise ? static_cast<float>(car->mySpeedSetAtStart) : c.target;
  EXPECT_NEAR(car->refSplineScrpt->speed, c.startSpeed + (target - c.startSpeed) * c.rate * kDt, 1e-4f)
      << "scene " << c.scene << " at " << c.distance;
  EXPECT_EQ(car->refSplineScrpt->paused(), c.paused);
  EXPECT_EQ(car->engineSound->mute, c.muted);
  EXPECT_TRUE(car->dimmerEnabled);
  EXPECT_TRUE(car->Dimmers->activeSelf()); // the flash starts lit
}

INSTANTIATE_TEST_SUITE_P(Gaps, PlayerAheadTest,
                         testing::Values(
                             // The career scene (and its lighter twin): 15 m slows twice as fast as 11 m; 10 m stops.
                             PlayerAheadCase{kGameplayScene, 15, 50, 10, 0, 2.0f, false, true},
                             PlayerAheadCase{kGameplayScene, 11, 50, 10, 0, 1.0f, false, true},
                             PlayerAheadCase{kGameplayScene, 10, 50, 10, 0, 1.0f, true, true},
                             PlayerAheadCase{9, 15, 50, 10, 0, 2.0f, false, true},
                             PlayerAheadCase{9, 10, 50, 10, 0, 1.0f, true, true},
                             PlayerAheadCase{kGameplayScene, 19, 50, 10, 10, 3.0f, false, true},
                             PlayerAheadCase{kGameplayScene, 25, 50, 10, kCruise, 0.5f, false, true},
                             // Elsewhere: follows at half a fast player's speed but never speeds up to it ...
                             PlayerAheadCase{kEndlessScene, 14, 50, 30, 25, 3.0f, false, false},
                             PlayerAheadCase{kEndlessScene, 14, 50, 10, 10, 3.0f, false, false},
                             // ... slows to a halt behind a slow one close by, and never follows below 4.
                             PlayerAheadCase{kEndlessScene, 14, 30, 10, 0, 1.5f, false, false},
                             PlayerAheadCase{kEndlessScene, 16, 30, 30, 15, 3.0f, false, false},
                             PlayerAheadCase{kEndlessScene, 18, 2, 3, 4, 3.0f, false, false},
                             PlayerAheadCase{kEndlessScene, 40, 30, 10, kCruise, 0.5f, false, false}));

TEST_F(CarSensingTest, AClearRoadResumesTowardTheCruisingSpeedSilentlyAndEndsTheFlash) {
  setUpScene(kEndlessScene, {0, 0, 15}, 20);
  senseOnce();
  ASSERT_TRUE(car->dimmerEnabled);
  bus->transform().setPosition({0, 0, -100}); // the player pulls over behind
  car->refSplineScrpt->pause(0);
  car->refSplineScrpt->speed = kStartSpeed;
  senseOnce();
  EXPECT_FALSE(car->refSplineScrpt->paused());
  EXPECT_NEAR(car->refSplineScrpt->speed, eased(kStartSpeed, static_cast<float>(car->mySpeedSetAtStart), 0.5f), 1e-4f);
  EXPECT_TRUE(car->engineSound->mute);
  EXPECT_FALSE(car->dimmerEnabled);
  EXPECT_FALSE(car->Dimmers->activeSelf());
}

TEST_F(CarSensingTest, SomethingElseAheadOnTheLayersChangesNothing) {
  setUpScene(kEndlessScene, {0, 0, 15}, 20);
  bus->gameObject().setTag("Untagged");
  car->refSplineScrpt->pause(0);
  senseOnce();
  EXPECT_TRUE(car->refSplineScrpt->paused());
  EXPECT_FLOAT_EQ(car->refSplineScrpt->speed, kStartSpeed);
  EXPECT_FALSE(car->dimmerEnabled);
}

TEST_F(CarSensingTest, ACarWithoutThePlayerDoesNothingUntilThePlayersVehicleComes) {
  enterScene(kEndlessScene);
  CarAiController& lone = makeCar({0, 0, 0});
  makeCar({0, 0, 12});
  frames(1);
  lone.startChecking = true;
  lone.refSplineScrpt->speed = kStartSpeed;
  lone.sense(kDt);
  EXPECT_FLOAT_EQ(lone.refSplineScrpt->speed, kStartSpeed);
  engine::VehiclePhysics& later = makePlayer({0, 0, -50});
  frames(1);
  EXPECT_EQ(lone.player.get(), &later.gameObject());
  EXPECT_EQ(lone.carRef.get(), &later);
  lone.transform().setPosition({0, 0, 0});
  lone.refSplineScrpt->speed = kStartSpeed;
  lone.sense(kDt);
  EXPECT_NEAR(lone.refSplineScrpt->speed, eased(kStartSpeed, 2.0f, 0.5f), 1e-4f);
}

struct SideCase {
  bool left, right;
  float otherX;
  bool paused;
};

class SideSensingTest : public CarSensingTest, public testing::WithParamInterface<SideCase> {};

TEST_P(SideSensingTest, ACarAlongsideOnTheWatchedSideHoldsItBack) {
  const SideCase& c = GetParam();
  setUpScene(kEndlessScene, {0, 0, -150}, 0);
  makeCar({c.otherX, 0, 0});
  frames(1);
  car->transform().setPosition({0, 0, 0});
  car->startChecking = false;
  car->startCheckingLeft = c.left;
  car->startCheckingRight = c.right;
  senseOnce();
  EXPECT_EQ(car->refSplineScrpt->paused(), c.paused);
}

INSTANTIATE_TEST_SUITE_P(Sides, SideSensingTest,
                         testing::Values(SideCase{true, false, -4, true}, SideCase{true, false, 4, false},
                                         SideCase{false, true, 4, true}, SideCase{false, true, -4, false},
                                         SideCase{true, true, -18, true}, SideCase{true, false, -25, false}));

// Two cars close to one another on crossing or merging ways, each placed and turned: where
// they are in each other's way exactly one of them waits, the one further from where their
// ways meet; a car whose nose is at another's side waits for it.
struct MeetingCase {
  const char* name;
  Vec3 a, b;        // positions
  float yawA, yawB; // headings in degrees (0 is +Z, 90 is +X)
  bool aWaits, bWaits;
};

class MeetingTest : public TrafficTest, public testing::WithParamInterface<MeetingCase> {};

TEST_P(MeetingTest, OneCarOfAPairInEachOthersWayWaits) {
  const MeetingCase& c = GetParam();
  enterScene(kGameplayScene);
  makePlayer({0, 0, -300});
  CarAiController& a = makeCar(c.a);
  CarAiController& b = makeCar(c.b);
  a.transform().setEulerAngles({0, c.yawA, 0});
  b.transform().setEulerAngles({0, c.yawB, 0});
  frames(1); // the sensing takes the poses
  for (CarAiController* car : {&a, &b}) {
    car->startChecking = true;
    car->refSplineScrpt->speed = kStartSpeed;
  }
  a.sense(kDt);
  b.sense(kDt);
  EXPECT_EQ(a.refSplineScrpt->paused(), c.aWaits) << c.name;
  EXPECT_EQ(b.refSplineScrpt->paused(), c.bWaits) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Pairs, MeetingTest,
                         testing::Values(
                             // Crossing at right angles, each with the other in its rays: the nearer one goes.
                             MeetingCase{"b nearer the crossing", {0, 0, -4}, {-3.2f, 0, -0.5f}, 0, 90, true, false},
                             MeetingCase{"a nearer the crossing", {0, 0, -3.3f}, {-3.5f, 0, -0.3f}, 0, 90, false, true},
                             // Merging at a shallow angle into one lane side by side: the one ahead goes.
                             MeetingCase{"merging beside", {0, 0, 0}, {-2.5f, 0, -5}, 0, 30, false, true},
                             // Following in one lane: only the one behind waits.
                             MeetingCase{"following", {0, 0, 0}, {0, 0, 7}, 0, 0, true, false},
                             // Nose against the side of a car crossing in front: it waits, the other drives on.
                             MeetingCase{"nose at a side", {0, 0, -3.4f}, {1.0f, 0, 0}, 0, 90, true, false}));

// A car driving its path stops for a car close ahead only when that car stands on the path's
// next stretch: a car whose body only reaches into the rays from beside the path (one waiting
// at its own stop line next to a turn) slows it down but does not hold it.
struct InTheWayCase {
  const char* name;
  Vec3 other;
  float otherYaw;
  bool paused;
};

class InTheWayTest : public TrafficTest, public testing::WithParamInterface<InTheWayCase> {};

TEST_P(InTheWayTest, StopsOnlyForACarOnItsPath) {
  const InTheWayCase& c = GetParam();
  enterScene(kGameplayScene);
  makePlayer({0, 0, -300});
  platform::WaypointPath& path = makePath("Lane", 6);
  CarAiController& car = makeCar({0, 0, 0});
  car.refSplineScrpt->setPath(&path);
  car.refSplineScrpt->startMoving();
  CarAiController& other = makeCar(c.other);
  other.transform().setEulerAngles({0, c.otherYaw, 0});
  frames(1);
  car.refSplineScrpt->resume();
  car.startChecking = true;
  car.sense(kDt);
  EXPECT_EQ(car.refSplineScrpt->paused(), c.paused) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Places, InTheWayTest,
                         testing::Values(InTheWayCase{"ahead in the lane", {0, 0, 7.5f}, 0, true},
                                         InTheWayCase{"across the lane", {0.5f, 0, 7.5f}, 90, true},
                                         InTheWayCase{
                                             "beside the lane, reaching into the rays", {3.45f, 0, 7.5f}, 90, false}));

} // namespace
