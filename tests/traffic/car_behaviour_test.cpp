// An AI car's life beyond sensing: its cruising speed, the headlight flash and indicator
// rhythms, the trigger zones it drives through, overtaking points, the crash and recovery, and
// its removal when left far behind.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/ui_manager.h"
#include "traffic_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using traffic_testing::kEndlessScene;
using traffic_testing::kGameplayScene;
using traffic_testing::TrafficTest;

// Adds trigger zones and lamp readings to the traffic fixture for the suites below. Most tests
// hand a zone's collider straight to onTriggerEnter, so they check the car's reaction without
// driving it there; ARealZoneOnTheRoadIsFeltByTheCarsTriggerBox is the one that leaves the contact
// to the physics.
class CarBehaviourTest : public TrafficTest {
protected:
  // The tag alone tells the car what kind of zone it met. The default place, 500 m ahead of the
  // origin, keeps the zone out of reach of cars standing there, so a test decides itself when the
  // zone is entered.
  engine::Collider& zone(const char* tag, const Vec3& at = {0, 0, 500}) {
    auto& g = GameObject::create(std::string(tag) + "Zone");
    g.setTag(tag);
    g.transform().setPosition(at);
    auto& c = g.addComponent<engine::BoxCollider>(Vec3(8, 4, 2));
    c.setTrigger(true);
    return c;
  }
  // Child 0 of the lights' parent is the left lamp and child 1 the right one, so the order of the
  // children matters. activeSelf reads the lamp's own switch, whatever the state of its parents.
  bool leftLamp(const CarAiController& car) const {
    return car.IndicatorLightsparent->transform().child(0)->gameObject().activeSelf();
  }
  bool rightLamp(const CarAiController& car) const {
    return car.IndicatorLightsparent->transform().child(1)->gameObject().activeSelf();
  }
};

struct CruiseCase {
  int scene;
  bool highwayLevel;
  int least, most; // inclusive
};

class CruisingSpeedTest : public CarBehaviourTest, public testing::WithParamInterface<CruiseCase> {};

// The level flag matters in the career scenes only: the endless scene expects 15 to 24 with or
// without a highway level, while scene 9 shares the highway range 25 to 44 with the gameplay
// scene. The level is set up before any car is made, so it is there when the speeds are drawn.
TEST_P(CruisingSpeedTest, IsDrawnFromTheRangeOfTheSceneAndLevel) {
  const CruiseCase& c = GetParam();
  enterScene(c.scene);
  auto& levelObject = GameObject::create("Level");
  auto& level = levelObject.addComponent<Level>();
  level.currentLevel = true;
  level.isHighway = c.highwayLevel;
  std::vector<CarAiController*> cars;
  // Sixty draws, because both ends of the range must turn up among them; the widest range, 25 to
  // 44, has 20 values.
  for (int i = 0; i < 60; ++i) cars.push_back(&makeCar({static_cast<float>(i) * 10.0f, 0, 0}));
  frames(1);
  bool least = false, most = false;
  for (CarAiController* car : cars) {
    EXPECT_GE(car->mySpeedSetAtStart, c.least);
    EXPECT_LE(car->mySpeedSetAtStart, c.most);
    EXPECT_FLOAT_EQ(car->refSplineScrpt->speed, static_cast<float>(car->mySpeedSetAtStart));
    least |= car->mySpeedSetAtStart == c.least;
    most |= car->mySpeedSetAtStart == c.most;
  }
  EXPECT_TRUE(least && most) << "both ends of the range are drawn";
  // Sensing comes on about one second after the start: still off after the first frame and 0.95 s,
  // on 0.1 s later.
  EXPECT_FALSE(cars[0]->startChecking);
  seconds(0.95);
  EXPECT_FALSE(cars[0]->startChecking);
  seconds(0.1);
  EXPECT_TRUE(cars[0]->startChecking);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CruisingSpeedTest,
                         testing::Values(CruiseCase{kEndlessScene, false, 15, 24},
                                         CruiseCase{kEndlessScene, true, 15, 24},
                                         CruiseCase{kGameplayScene, false, 12, 21},
                                         CruiseCase{kGameplayScene, true, 25, 44}, CruiseCase{9, true, 25, 44}));

TEST_F(CarBehaviourTest, TheHeadlightFlashIsOnOffOnThenDarkForTwoSeconds) {
  CarAiController& car = makeCar({0, 0, 0});
  frames(1);
  car.startDimmer();
  EXPECT_TRUE(car.Dimmers->activeSelf());
  // The times between switches, each waited from the frame that made the last switch.
  std::vector<double> switches{engine::Time::time()};
  // Starts as true because the flash begins lit. Nine recorded times give eight gaps, which is the
  // four-step pattern twice over.
  bool lit = true;
  while (switches.size() < 9) {
    frames(1);
    if (car.Dimmers->activeSelf() == lit) continue;
    lit = !lit;
    switches.push_back(engine::Time::time());
  }
  // Gap 1 is lit, gap 2 dark, gap 3 lit and gap 4 the long dark one; gap 5 takes index (5 - 1) % 4
  // = 0 and starts the pattern again. A switch is noticed only at the end of a frame, hence the
  // tolerance.
  const double pattern[] = {0.1, 0.1, 0.1, 2.0};
  for (size_t i = 1; i < switches.size(); ++i)
    EXPECT_NEAR(switches[i] - switches[i - 1], pattern[(i - 1) % 4], 0.021) << "switch " << i;
  car.stopDimmer();
  EXPECT_FALSE(car.Dimmers->activeSelf());
  EXPECT_FALSE(car.dimmerEnabled);
  // Longer than the two dark seconds of the pattern, so a flash that was still running would have
  // lit the lamps again by now.
  seconds(3.0);
  EXPECT_FALSE(car.Dimmers->activeSelf());
}

TEST_F(CarBehaviourTest, IndicatorsBlinkEveryHalfSecondAndStoppingSwitchesBothOff) {
  CarAiController& car = makeCar({0, 0, 0});
  frames(1);
  car.startLeftIndicatorBlinking();
  EXPECT_TRUE(leftLamp(car));
  seconds(0.75);
  EXPECT_FALSE(leftLamp(car));
  seconds(0.5);
  EXPECT_TRUE(leftLamp(car));
  EXPECT_FALSE(rightLamp(car));
  car.stopLeftIndicatorBlinking();
  EXPECT_FALSE(leftLamp(car));
  seconds(1.0);
  EXPECT_FALSE(leftLamp(car));
  car.startIndicatorBlinkingOnly();
  EXPECT_TRUE(leftLamp(car));
  EXPECT_TRUE(rightLamp(car));
  seconds(0.75);
  EXPECT_FALSE(leftLamp(car));
  EXPECT_FALSE(rightLamp(car));
  // Set by hand, so the check after the next call shows that stopping the blinking clears the flag
  // itself.
  car.indicatorEnabled = true;
  car.stopIndicatorBlinking();
  EXPECT_FALSE(car.indicatorEnabled);
  seconds(0.5);
  EXPECT_FALSE(leftLamp(car) || rightLamp(car));
}

// The second zone is entered at 0.75 s, in the dark phase. Restarted blinking would light the lamp
// at once, so a dark lamp there and a lit one at 1.25 s prove that the first rhythm carried on.
TEST_F(CarBehaviourTest, IndicatorZonesSwitchTheRightIndicatorOnceEach) {
  CarAiController& car = makeCar({0, 0, 0});
  frames(1);
  car.onTriggerEnter(zone("Indicator"));
  EXPECT_TRUE(car.indicatorEnabled);
  EXPECT_TRUE(rightLamp(car));
  seconds(0.75);
  car.onTriggerEnter(zone("Indicator")); // already on: the blinking goes on undisturbed
  EXPECT_FALSE(rightLamp(car));
  seconds(0.5);
  EXPECT_TRUE(rightLamp(car));
  car.onTriggerEnter(zone("IndicatorOff"));
  EXPECT_FALSE(car.indicatorEnabled);
  EXPECT_FALSE(rightLamp(car));
  seconds(0.6);
  EXPECT_FALSE(rightLamp(car));
}

// speedChangedInJunction remembers that a decreaser has already acted. Speeding up through
// startSpeedInc leaves it set, and passing a SpeedIncreaser zone clears it, which is what lets the
// next decreaser work.
TEST_F(CarBehaviourTest, TwoSpeedDecreaserZonesSlowTheCarOnlyOnceUntilASpeedIncreaser) {
  CarAiController& car = makeCar({0, 0, 0});
  frames(1);
  const float cruise = static_cast<float>(car.mySpeedSetAtStart);
  car.onTriggerEnter(zone("SpeedDecreaser"));
  seconds(1.0);
  const float slowed = car.refSplineScrpt->speed;
  EXPECT_LT(slowed, cruise);
  // A red light lets the car go: it speeds up again; a second decreaser does not slow it.
  car.startSpeedInc();
  seconds(1.0);
  const float rising = car.refSplineScrpt->speed;
  EXPECT_GT(rising, slowed);
  // The speed must go on rising after this zone: an ignored decreaser neither slows the car nor
  // breaks off the increase already under way.
  car.onTriggerEnter(zone("SpeedDecreaser"));
  seconds(1.0);
  EXPECT_GT(car.refSplineScrpt->speed, rising);
  // Past an increaser, the next decreaser slows it again.
  car.onTriggerEnter(zone("SpeedIncreaser"));
  EXPECT_FALSE(car.speedChangedInJunction);
  car.onTriggerEnter(zone("SpeedDecreaser"));
  // Read after the zone is entered, so the comparison covers only what the new decrease does in
  // the following second.
  const float before = car.refSplineScrpt->speed;
  seconds(1.0);
  EXPECT_LT(car.refSplineScrpt->speed, before);
}

// The waits are long enough for each run to finish by itself, which done() confirms. The increase
// stops within 1 below the cruising speed without reaching it: for a cruising speed of 20 the
// final speed is at least 19 and less than 20.
TEST_F(CarBehaviourTest, TheDecreaseRunEndsAtTwoAndTheIncreaseRunJustBelowTheCruisingSpeed) {
  CarAiController& car = makeCar({0, 0, 0});
  frames(1);
  const float cruise = static_cast<float>(car.mySpeedSetAtStart);
  car.startSpeedDec();
  seconds(20.0);
  EXPECT_NEAR(car.refSplineScrpt->speed, 2.0f, 0.011f);
  EXPECT_TRUE(car.SpeedDecCo.done());
  car.startSpeedInc();
  seconds(60.0);
  EXPECT_GE(car.refSplineScrpt->speed, cruise - 1.0f);
  EXPECT_LT(car.refSplineScrpt->speed, cruise);
  EXPECT_TRUE(car.SpeedIncCo.done());
}

TEST_F(CarBehaviourTest, ARealZoneOnTheRoadIsFeltByTheCarsTriggerBox) {
  enterScene(kEndlessScene);
  platform::WaypointPath& road = makePath("Road", 6, {0, 0, 0}, 20.0f);
  CarAiController& car = makeCar({0, 0, 0});
  car.refSplineScrpt->setPath(&road);
  zone("SpeedDecreaser", {0, 0.5f, 40});
  frames(1);
  ASSERT_TRUE(car.refSplineScrpt->moving());
  // Still false before the drive, so the flag seen at the end can only come from crossing the zone
  // at z = 40.
  EXPECT_FALSE(car.speedChangedInJunction);
  seconds(4.0);
  EXPECT_TRUE(car.speedChangedInJunction);
}

// One pass by the player. The speed must exceed 100, so exactly 100 earns nothing, and a fast pass
// in the gameplay scene earns nothing either.
struct OvertakeCase {
  int scene;
  float playerKmh;
  bool awarded;
};

class OvertakeTest : public CarBehaviourTest, public testing::WithParamInterface<OvertakeCase> {};

TEST_P(OvertakeTest, APlayerPassingFasterThan100EarnsPointsOncePerTwoSeconds) {
  const OvertakeCase& c = GetParam();
  enterScene(c.scene);
  auto& hud = GameObject::create("HUD").addComponent<UIManager>();
  engine::VehiclePhysics& bus = makePlayer({3, 0, 0});
  CarAiController& car = makeCar({0, 0, 0});
  setPlayerSpeed(bus, c.playerKmh);
  // Starts audible, so the mute expected after a fast pass in the gameplay scene is a real change.
  car.engineSound->mute = false;
  engine::Collider& busBox = *bus.gameObject().getComponent<engine::BoxCollider>();
  // The player's box leaving the car's trigger is what counts as a pass. The short wait afterwards
  // gives the award time to reach the score.
  car.onTriggerExit(busBox);
  seconds(0.2);
  EXPECT_EQ(hud.score, c.awarded ? 100 : 0);
  // The flag follows the speed alone, while the score also depends on the scene: at 101 in the
  // gameplay scene it is set and the score stays 0.
  EXPECT_EQ(car.called, c.playerKmh > 100.0f);
  if (c.scene == kGameplayScene && c.playerKmh > 100.0f) {
    EXPECT_TRUE(car.engineSound->mute);
  }
  const int first = hud.score;
  car.onTriggerExit(busBox); // within the cool-down
  seconds(0.2);
  EXPECT_EQ(hud.score, first);
  // With the two short waits this makes 2.4 s since the first pass, so the two-second cool-down is
  // over and a third pass counts again.
  seconds(2.0);
  car.onTriggerExit(busBox);
  seconds(0.2);
  EXPECT_EQ(hud.score > first, c.awarded);
}

INSTANTIATE_TEST_SUITE_P(Speeds, OvertakeTest,
                         testing::Values(OvertakeCase{kEndlessScene, 100, false},
                                         OvertakeCase{kEndlessScene, 101, true},
                                         OvertakeCase{kGameplayScene, 101, false}));

TEST_F(CarBehaviourTest, AWreckedCarEarnsNoOvertakePoints) {
  enterScene(kEndlessScene);
  auto& hud = GameObject::create("HUD").addComponent<UIManager>();
  engine::VehiclePhysics& bus = makePlayer({-3, 0, 0});
  CarAiController& car = makeCar({0, 0, 0});
  setPlayerSpeed(bus, 120);
  // Wrecked before the pass. At 120 km/h in the endless scene the same pass would otherwise earn
  // points.
  car.collisionHappened();
  car.onTriggerExit(*bus.gameObject().getComponent<engine::BoxCollider>());
  seconds(0.2);
  EXPECT_EQ(hud.score, 0);
}

// The touch swaps the full freeze for a freeze of the height alone and keeps the car's heading in
// myRotation; a second later the full freeze returns. If the car is wrecked within that second,
// the return is dropped: the body stays free and triggerEnter stays set.
TEST_F(CarBehaviourTest, ThePlayersTouchLiftsTheFreezesForASecondUnlessTheCarIsWrecked) {
  enterScene(kEndlessScene);
  engine::VehiclePhysics& bus = makePlayer({0, 0, 10});
  CarAiController& car = makeCar({0, 0, 0});
  car.transform().setEulerAngles({0, 30, 0});
  frames(1);
  auto& body = *car.getComponent<engine::Rigidbody>();
  car.onTriggerEnter(*bus.gameObject().getComponent<engine::BoxCollider>());
  EXPECT_TRUE(car.triggerEnter);
  EXPECT_EQ(body.constraints(), engine::kFreezePositionY);
  EXPECT_NEAR(car.myRotation.y, 30.0f, 1e-3f);
  seconds(1.05);
  EXPECT_FALSE(car.triggerEnter);
  EXPECT_EQ(body.constraints(), engine::kFreezeAll);
  car.onTriggerEnter(*bus.gameObject().getComponent<engine::BoxCollider>());
  car.collisionHappened();
  seconds(1.05);
  EXPECT_TRUE(car.triggerEnter);
  EXPECT_EQ(body.constraints(), engine::kConstraintNone);
}

// A car on a straight path of waypoints 10 m apart, wrecked between waypoints 2 and 3 and
// pushed off its line by the crash.
struct WreckCase {
  int scene;
  int waypoints;
  Vec3 pushedTo;
  int rejoinAt; // -1: resumes where it stood (career scenes)
};

class WreckTest : public CarBehaviourTest, public testing::WithParamInterface<WreckCase> {};

TEST_P(WreckTest, StaysPutFifteenSecondsWithHazardsAndSmokeThenRejoins) {
  const WreckCase& c = GetParam();
  enterScene(c.scene);
  makePlayer({0, 0, -100});
  platform::WaypointPath& road = makePath("Road", c.waypoints);
  CarAiController& car = makeCar({0, 0, 0});
  car.refSplineScrpt->setPath(&road);
  frames(1);
  car.refSplineScrpt->speed = 10.0f;
  while (car.refSplineScrpt->currentWaypoint() < 3) frames(1);
  // Differs from the heading given after the hit (150), so finding 95 again at 15 s shows that the
  // car kept its heading from the moment of the crash.
  car.transform().setEulerAngles({0, 95, 0}); // its heading as it is hit
  car.collisionHappened();
  EXPECT_TRUE(car.isCollided);
  EXPECT_FALSE(car.startChecking);
  EXPECT_TRUE(car.smoke->activeSelf());
  EXPECT_FALSE(car.refSplineScrpt->moving());
  EXPECT_EQ(car.getComponent<engine::Rigidbody>()->constraints(), engine::kConstraintNone);
  // Moved only after the crash has been reported, so the waypoint to rejoin at must be chosen from
  // where the car ends up, not from where it was hit.
  car.transform().setPosition(c.pushedTo);
  car.transform().setEulerAngles({20, 150, 40}); // thrown about by the crash
  const Vec3 wreckedAt = car.transform().position();
  bool hazardsSeen = false;
  for (int i = 0; i < 14; ++i) {
    seconds(1.0);
    // Collected over all samples because the lamps blink: a single look could catch them dark.
    hazardsSeen |= leftLamp(car) && rightLamp(car);
    EXPECT_EQ(car.transform().position(), wreckedAt);
  }
  EXPECT_TRUE(hazardsSeen);
  seconds(1.05); // 15 s: set upright
  EXPECT_NEAR(car.transform().eulerAngles().x, 0.0f, 1e-3f);
  EXPECT_NEAR(car.transform().eulerAngles().y, 95.0f, 1e-3f);
  EXPECT_NEAR(car.transform().eulerAngles().z, 0.0f, 1e-3f);
  EXPECT_FALSE(car.refSplineScrpt->moving());
  seconds(1.0); // 16 s: off again
  EXPECT_TRUE(car.refSplineScrpt->moving());
  EXPECT_FALSE(car.isCollided);
  EXPECT_FALSE(car.startChecking);
  EXPECT_TRUE(car.smoke->activeSelf());
  EXPECT_FALSE(leftLamp(car) || rightLamp(car));
  EXPECT_EQ(car.getComponent<engine::Rigidbody>()->constraints(), engine::kFreezeAll);
  // The car first drives back to the path at the chosen waypoint and then follows it. A value of
  // -1 leaves this unchecked.
  if (c.rejoinAt >= 0) {
    EXPECT_EQ(car.refSplineScrpt->startWaypoint, c.rejoinAt);
    EXPECT_TRUE(car.refSplineScrpt->moveToPathFirst);
  }
  seconds(1.0); // 17 s: the smoke clears and it watches the road again
  EXPECT_FALSE(car.smoke->activeSelf());
  EXPECT_TRUE(car.startChecking);
}

// Waypoint n lies at z = 10n and the car was heading for 3, so 3 to 6 are compared. At z = 51 they
// are about 21, 11, 1 and 9 m away, giving 5. With six waypoints only 3, 4 and 5 remain, so the
// car goes back to 2 although 3 is nearer to z = 28.
INSTANTIATE_TEST_SUITE_P(
    Pushes, WreckTest,
    testing::Values(WreckCase{kEndlessScene, 10, {0.5f, 0, 51}, 5}, // nearest of 3..6 is 5
                    WreckCase{kEndlessScene, 10, {4, 0, 25}, 3},    // 3 is behind the car but nearest
                    WreckCase{kEndlessScene, 10, {0, 0, 35}, 4},    // halfway: the later of equals wins
                    WreckCase{kEndlessScene, 6, {0, 0, 28}, 2},     // fewer than four left: the one before
                    WreckCase{kGameplayScene, 10, {0, 0, 28}, -1}));

struct LeftBehindCase {
  int scene;
  Vec3 carAt; // the player at the origin facing +Z
  bool removed;
};

class LeftBehindTest : public CarBehaviourTest, public testing::WithParamInterface<LeftBehindCase> {};

// Distance is measured in a straight line, and being behind is a separate condition: {150, 0,
// -150} is about 212 m away and goes, {250, 0, -10} goes though only 10 m back, and {250, 0, 10}
// stays because it is ahead.
TEST_P(LeftBehindTest, OutsideTheCareerACarMoreThan200mBehindThePlayerGoes) {
  const LeftBehindCase& c = GetParam();
  enterScene(c.scene);
  makePlayer({0, 0, 0});
  // A Ref instead of a plain reference, because the car may be destroyed during the frames and the
  // Ref then tests as empty.
  engine::Ref<CarAiController> car = &makeCar(c.carAt);
  frames(2);
  EXPECT_EQ(!car, c.removed);
}

INSTANTIATE_TEST_SUITE_P(Places, LeftBehindTest,
                         testing::Values(LeftBehindCase{kEndlessScene, {0, 0, -201}, true},
                                         LeftBehindCase{kEndlessScene, {0, 0, -199}, false},
                                         LeftBehindCase{kEndlessScene, {150, 0, -150}, true},
                                         LeftBehindCase{kEndlessScene, {250, 0, -10}, true},
                                         LeftBehindCase{kEndlessScene, {0, 0, 400}, false},
                                         LeftBehindCase{kEndlessScene, {250, 0, 10}, false},
                                         LeftBehindCase{kGameplayScene, {0, 0, -400}, false}));

TEST_F(CarBehaviourTest, ThePlayerRunningIntoTheCarWrecksItAndIsStoppedByIt) {
  enterScene(kEndlessScene);
  engine::VehiclePhysics& bus = makePlayer({0, 0, -20});
  CarAiController& car = makeCar({0, 0, 0});
  const engine::GameObject* felt = nullptr;
  // The listener writes to a local variable, so it is removed before the test ends.
  const int listener = engine::VehiclePhysics::addPlayerCollisionListener(
      [&](engine::VehiclePhysics&, const engine::Collision& c) { felt = c.gameObject; });
  setPlayerSpeed(bus, 40);
  // 40 km/h is about 11 m/s, so the 20 m gap closes in under two seconds; unhindered, the bus
  // would be well past the car after three.
  seconds(3.0);
  engine::VehiclePhysics::removePlayerCollisionListener(listener);
  EXPECT_EQ(felt, &car.gameObject()) << "the bus's collision hooks hear of the car";
  EXPECT_TRUE(car.isCollided);
  EXPECT_LT(bus.transform().position().z, -3.0f) << "the bus went through the car";
}

} // namespace
