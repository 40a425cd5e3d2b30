// What an AI car does along and at the end of its path: the endless drive's signals at fixed
// waypoints of the known road pieces, moving onto the next piece's path (or going when there
// is none, or when it ends up far from the player), and the career's removal with a
// replacement on the same path.

#include <gtest/gtest.h>
#include <string>

#include "traffic/my_traffic_controller.h"
#include "traffic_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using traffic_testing::kEndlessScene;
using traffic_testing::kGameplayScene;
using traffic_testing::TrafficTest;

// A road piece: the tagged root, its "Cars" holder and its paths under a "Paths" holder.
struct RoadPiece {
  // Carries the road-set tag, which together with a path's name selects the signals its cars give.
  GameObject* root = nullptr;
  // Parent of the cars on this piece; a car that moves to another piece is moved under that
  // piece's holder.
  engine::Transform* cars = nullptr;
  engine::Transform* paths = nullptr;
};

// Builds road pieces by hand, with the tag, the cars holder and the paths that the route code
// looks for, and lets a test put a car on a chosen path.
class RouteTest : public TrafficTest {
protected:
  RoadPiece makePiece(const std::string& tag, const Vec3& at = {0, 0, 0}) {
    RoadPiece p;
    p.root = &GameObject::create("Piece" + tag);
    p.root->setTag(tag);
    p.root->transform().setPosition(at);
    p.cars = &GameObject::create("Cars", &p.root->transform()).transform();
    p.paths = &GameObject::create("Paths", &p.root->transform()).transform();
    return p;
  }
  // A car of the piece on one of its paths, from waypoint 0.
  CarAiController& carOn(const RoadPiece& piece, platform::WaypointPath& path) {
    // Placed on the path's first waypoint and parented to the piece's cars before its first frame,
    // so the car can find its road set when it starts.
    CarAiController& car = makeCar(path.position(0), piece.cars);
    car.refSplineScrpt->setPath(&path);
    return car;
  }
  // The event list can be shorter than the path, so an index beyond its end counts as having no
  // listeners and is not read.
  int listenersAt(const platform::PathWalker& w, int i) const {
    return i < static_cast<int>(w.waypointEvents.size()) ? w.waypointEvents[static_cast<size_t>(i)].listenerCount() : 0;
  }
};

// Blinks and LampsOff concern the indicator lamps; the Watch values concern the flags that make
// the car check one side.
enum class Expect { RightBlinks, LeftBlinks, LampsOff, RightWatch, LeftWatch, NoWatch };

struct SignalCase {
  const char* roadSet;
  const char* path;
  int waypoint;
  Expect expect;
};

class RoadSetSignalTest : public RouteTest, public testing::WithParamInterface<SignalCase> {};

// Fires a single waypoint's event by hand and checks what it changes. The car is first put into a
// state that differs from the expected one, so an event without a listener fails the case.
TEST_P(RoadSetSignalTest, TheKnownPiecesSignalAtTheirWaypoints) {
  const SignalCase& c = GetParam();
  enterScene(kEndlessScene);
  makePlayer({0, 0, -50});
  RoadPiece piece = makePiece(c.roadSet);
  // 90 waypoints reach past the highest one used in the cases, 83; a path too short for its row
  // would get no signals at all.
  platform::WaypointPath& path = makePath(c.path, 90, {0, 0, 0}, 5.0f, piece.paths);
  CarAiController& car = carOn(piece, path);
  frames(1);
  car.refSplineScrpt->stop(); // the test calls the waypoints itself
  // Gives the car time to attach its listeners, about a second after it starts. The walker is
  // already stopped, so the car does not set off a waypoint itself in the meantime.
  seconds(1.05);
  const auto& events = car.refSplineScrpt->waypointEvents;
  // Lamps on and both watches on first, so a stop shows.
  car.startIndicatorBlinkingOnly();
  car.startCheckingLeft = car.startCheckingRight = true;
  // A start of a watch can only be seen from a state with both watches off, so they are cleared
  // again for these two cases.
  if (c.expect == Expect::RightWatch || c.expect == Expect::LeftWatch) {
    car.startCheckingLeft = car.startCheckingRight = false;
  }
  // Likewise, blinking that is expected to start must not be running already.
  if (c.expect == Expect::RightBlinks || c.expect == Expect::LeftBlinks) car.stopIndicatorBlinking();
  events[static_cast<size_t>(c.waypoint)].invoke();
  const auto& lamps = car.IndicatorLightsparent->transform();
  // Child 0 of the lamps' parent is the left lamp and child 1 the right one, so their order in the
  // car matters.
  const bool left = lamps.child(0)->gameObject().activeSelf(), right = lamps.child(1)->gameObject().activeSelf();
  switch (c.expect) {
  case Expect::RightBlinks:
    EXPECT_TRUE(right && !left);
    // A lit lamp alone could be a steady light; the running routine shows that it blinks.
    EXPECT_TRUE(car.rightIndicaor.running());
    break;
  case Expect::LeftBlinks:
    EXPECT_TRUE(left && !right);
    EXPECT_TRUE(car.leftIndicator.running());
    break;
  case Expect::LampsOff:
    EXPECT_FALSE(left || right);
    // Dark lamps could also be the off half of a blink, so both routines must have ended as well.
    EXPECT_FALSE(car.leftIndicator.running() || car.rightIndicaor.running());
    break;
  case Expect::RightWatch: EXPECT_TRUE(car.startCheckingRight && !car.startCheckingLeft); break;
  case Expect::LeftWatch: EXPECT_TRUE(car.startCheckingLeft && !car.startCheckingRight); break;
  case Expect::NoWatch: EXPECT_FALSE(car.startCheckingLeft || car.startCheckingRight); break;
  }
}

// The same path name means different things on different road sets: Path1 starts blinking left at
// 34 on RoadSet0 but starts the left watch at 31 on RoadSet2.
INSTANTIATE_TEST_SUITE_P(Pieces, RoadSetSignalTest,
                         testing::Values(SignalCase{"RoadSet0", "Path1#2", 13, Expect::RightBlinks},
                                         SignalCase{"RoadSet0", "Path1#2", 18, Expect::RightWatch},
                                         SignalCase{"RoadSet0", "Path1#2", 19, Expect::NoWatch},
                                         SignalCase{"RoadSet0", "Path1#2", 22, Expect::LampsOff},
                                         SignalCase{"RoadSet0", "Path1", 34, Expect::LeftBlinks},
                                         SignalCase{"RoadSet0", "Path1#1", 80, Expect::LeftWatch},
                                         SignalCase{"RoadSet0", "Path1", 83, Expect::LampsOff},
                                         SignalCase{"RoadSet1", "Path2", 6, Expect::LeftBlinks},
                                         SignalCase{"RoadSet1", "Path2#1", 30, Expect::RightWatch},
                                         SignalCase{"RoadSet1", "Path2#2", 54, Expect::RightBlinks},
                                         SignalCase{"RoadSet1", "Path2#2", 59, Expect::LampsOff},
                                         SignalCase{"RoadSet2", "Path1#1", 3, Expect::RightBlinks},
                                         SignalCase{"RoadSet2", "Path1", 31, Expect::LeftWatch},
                                         SignalCase{"RoadSet2", "Path2", 9, Expect::LeftBlinks},
                                         SignalCase{"RoadSet2", "Path2#2", 43, Expect::RightWatch},
                                         SignalCase{"RoadSet2", "Path2#1", 46, Expect::LampsOff}));

struct EndsOnlyCase {
  const char* roadSet;
  const char* path;
  int waypoints;
};

class EndListenersOnlyTest : public RouteTest, public testing::WithParamInterface<EndsOnlyCase> {};

// Even a path without signals needs its last two waypoints: the second-to-last starts the
// look-ahead and the last makes the switch.
TEST_P(EndListenersOnlyTest, APathOutsideTheTableGetsOnlyTheTwoEndListeners) {
  const EndsOnlyCase& c = GetParam();
  enterScene(kEndlessScene);
  makePlayer({0, 0, -50});
  RoadPiece piece = makePiece(c.roadSet);
  platform::WaypointPath& path = makePath(c.path, c.waypoints, {0, 0, 0}, 5.0f, piece.paths);
  CarAiController& car = carOn(piece, path);
  frames(1);
  car.refSplineScrpt->stop();
  seconds(1.05);
  // For 90 waypoints, 88 and 89 must have one listener each and the rest none; for 60 they are 58
  // and 59.
  for (int i = 0; i < c.waypoints; ++i)
    EXPECT_EQ(listenersAt(*car.refSplineScrpt, i), i >= c.waypoints - 2 ? 1 : 0) << "waypoint " << i;
}

// Path2 and Path1#1 are known names, but on other road sets than the ones given here, so matching
// by name alone would fail these cases.
INSTANTIATE_TEST_SUITE_P(Pieces, EndListenersOnlyTest,
                         testing::Values(EndsOnlyCase{"RoadSet0", "Path2", 90}, EndsOnlyCase{"RoadSet1", "Path1#1", 90},
                                         EndsOnlyCase{"RoadSet2", "Lane", 90},
                                         // Too short for its row: reported, and only the ends.
                                         EndsOnlyCase{"RoadSet0", "Path1", 60}));

// Piece A's path runs along +Z to z = 95; piece B's path begins beyond it with its NextPath
// marker standing across the road at its start.
class PathSwitchTest : public RouteTest {
protected:
  // Lays two pieces end to end. Path A has 20 waypoints 5 m apart, from z = 0 to 95, and path B
  // starts at z = 100. Without the marker, B is there but the car has no way to find it.
  void build(bool withMarker, const Vec3& playerAt, float playerYaw = 0.0f) {
    enterScene(kEndlessScene);
    bus = &makePlayer(playerAt);
    bus->transform().setEulerAngles({0, playerYaw, 0});
    a = makePiece("RoadSet1");
    b = makePiece("RoadSet1", {0, 0, 100});
    platform::WaypointPath& pathA = makePath("Path2", 20, {0, 0, 0}, 5.0f, a.paths);
    next = &makePath("Path2#1", 20, {0, 0, 100}, 5.0f, b.paths);
    if (withMarker) {
      // A child of the path it announces, which ties a marker found ahead to the path to take.
      auto& marker = GameObject::create("NextPathMarker", &next->transform());
      marker.setLayer(traffic::kNextPathLayer);
      marker.transform().setPosition({0, 1, 102});
      // A trigger 10 m wide and 1 m deep: it can be detected across the lane without blocking the
      // car.
      marker.addComponent<engine::BoxCollider>(Vec3(10, 4, 1)).setTrigger(true);
    }
    car = &carOn(a, pathA);
    frames(1);
    // Set after the first frame, so that nothing the car does while starting can overwrite the
    // test's speed.
    car->refSplineScrpt->speed = 20.0f;
    car->mySpeedSetAtStart = 20;
  }
  engine::VehiclePhysics* bus = nullptr;
  RoadPiece a, b;
  platform::WaypointPath* next = nullptr;
  CarAiController* car = nullptr;
};

struct SwitchCase {
  Vec3 playerAt;
  float playerYaw; // the car stays ahead of the player throughout
  bool survives;
};

class PathSwitchDistanceTest : public PathSwitchTest, public testing::WithParamInterface<SwitchCase> {};

// Follows the car through the switch and then through the distance check, which comes half a
// second later and decides whether the car stays.
TEST_P(PathSwitchDistanceTest, TheCarMovesOntoTheNextPieceAndGoesHalfASecondLaterWhenFarFromThePlayer) {
  const SwitchCase& c = GetParam();
  build(true, c.playerAt, c.playerYaw);
  // The reference turns empty when the car is destroyed, so the test can ask about it afterwards;
  // the plain pointer could not be used for that.
  engine::Ref<CarAiController> ref = car;
  // The car reaches its last waypoint after about 95 m at 20 m/s.
  while (ref && ref->refSplineScrpt->path.get() != next && engine::Time::time() < 10.0) frames(1);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->transform().parent(), b.cars);
  // With waypoint 1 as its target and moveToPathFirst set, the car drives on from where it is and
  // does not jump to the start of the new path.
  EXPECT_EQ(ref->refSplineScrpt->startWaypoint, 1);
  EXPECT_TRUE(ref->refSplineScrpt->moveToPathFirst);
  EXPECT_TRUE(ref->refSplineScrpt->moving());
  // The checks at 0.45 s and 0.55 s bracket the half-second delay: even a car that is too far away
  // is still there at the first.
  seconds(0.45);
  EXPECT_TRUE(ref);
  seconds(0.1);
  EXPECT_EQ(static_cast<bool>(ref), c.survives);
}

// From the switch point the players are about 261, 260, 145 and 205 m away, so the limit lies
// between the last two pairs of results. A yaw of 180 turns the player towards -Z, where the car
// is.
INSTANTIATE_TEST_SUITE_P(Players, PathSwitchDistanceTest,
                         // The switch happens at z = 95, about 260 m from the first two players.
                         testing::Values(SwitchCase{{250, 0, 170}, 180, false}, SwitchCase{{0, 0, -165}, 0, false},
                                         SwitchCase{{100, 0, 200}, 180, true}, SwitchCase{{0, 0, 300}, 180, true}));

// The path alone is not enough to go on: with no marker to find, the search started at the
// second-to-last waypoint is still open when the car runs out of road.
TEST_F(PathSwitchTest, WithoutAMarkerAheadTheCarGoesAtItsLastWaypoint) {
  build(false, {20, 0, 100});
  engine::Ref<CarAiController> ref = car;
  // Held by reference as well, because the component goes with its car and the loop below must
  // notice that.
  engine::Ref<CarAiIAutoGetNextPath> follower = car->getComponent<CarAiIAutoGetNextPath>();
  while (follower && !follower->findPath && engine::Time::time() < 10.0) frames(1);
  ASSERT_TRUE(follower);
  EXPECT_TRUE(follower->findPath); // it looks from the second-to-last waypoint on, in vain
  // From z = 90 to the last waypoint at 95 takes a quarter of a second at 20 m/s, so one second is
  // ample for the removal.
  seconds(1.0);
  EXPECT_FALSE(ref);
}

TEST_F(PathSwitchTest, OnTheNextPathTheCarLooksAheadAgainAndKeepsGoing) {
  build(true, {20, 0, 150});
  engine::Ref<CarAiController> ref = car;
  // Six seconds at 20 m/s are about 120 m, which puts the car well onto path B but short of its
  // end at z = 195, so the next switch is not due yet.
  seconds(6.0);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->refSplineScrpt->path.get(), next);
  // Its new path's last two waypoints carry the look-ahead and the switch again.
  EXPECT_EQ(listenersAt(*ref->refSplineScrpt, next->count() - 2), 1);
  // Path B has 20 waypoints, so these are 18 and 19. One listener each also shows that nothing was
  // attached twice.
  EXPECT_EQ(listenersAt(*ref->refSplineScrpt, next->count() - 1), 1);
  EXPECT_EQ(listenersAt(*ref->refSplineScrpt, 0), 0);
}

struct CareerEndCase {
  bool withController;
  int scene;
};

class CareerPathEndTest : public RouteTest, public testing::WithParamInterface<CareerEndCase> {};

// Outside the endless drive a car does not look for a next path: it is removed at its last
// waypoint, and a replacement appears only if there is a controller to make one.
TEST_P(CareerPathEndTest, ACarAtItsLastWaypointGoesAndItsControllerReplacesIt) {
  enterScene(GetParam().scene);
  makePlayer({50, 0, 0});
  auto& holder = GameObject::create("Traffic");
  platform::WaypointPath& p0 = makePath("P0", 6, {0, 0, 0});
  platform::WaypointPath& p1 = makePath("P1", 6, {-20, 0, 0});
  MyTrafficController* controller = nullptr;
  if (GetParam().withController) {
    controller = &holder.addComponent<MyTrafficController>();
    controller->carAiPrefabs = {scenes::trafficCarTemplate(0)};
    controller->paths = {&p0, &p1};
    // No cars of the controller's own, so a walker found at the end can only be the replacement.
    controller->NoOfTrafficToGenerate = 0;
  }
  CarAiController& car = makeCar({0, 0, 40}, &holder.transform());
  car.refSplineScrpt->setPath(&p1);
  // Waypoint 4 of 0 to 5, so the car has only the end of the path left to drive and finishes
  // within the test.
  car.refSplineScrpt->startWaypoint = 4;
  // Path 1 and not 0, so that a controller ignoring the number and using its first path would be
  // noticed.
  car.getComponent<CarAiIAutoGetNextPath>()->myPathNo = 1;
  engine::Ref<CarAiController> ref = &car;
  frames(1);
  seconds(0.25); // the last-waypoint listener comes 0.2 s after the first frame
  // Raised only now, because a car arriving before its listener was attached would set nothing
  // off.
  car.refSplineScrpt->speed = 10.0f;
  seconds(2.5);
  EXPECT_FALSE(ref);
  const auto walkers = holder.getComponentsInChildren<platform::PathWalker>();
  if (!GetParam().withController) {
    // Nothing may be left under the holder, neither the old car nor a new one.
    EXPECT_TRUE(walkers.empty());
    return;
  }
  ASSERT_EQ(walkers.size(), 1u);
  EXPECT_EQ(walkers[0]->path.get(), &p1);
  EXPECT_EQ(walkers[0]->getComponent<CarAiIAutoGetNextPath>()->myPathNo, 1);
}

// Scene 9 stands beside the gameplay scene to show that the career's rule is not tied to a single
// scene number.
INSTANTIATE_TEST_SUITE_P(Controllers, CareerPathEndTest,
                         testing::Values(CareerEndCase{true, kGameplayScene}, CareerEndCase{false, kGameplayScene},
                                         CareerEndCase{true, 9}));

struct RollCase {
  int scene;
  bool levelled;
};

class CarRollTest : public RouteTest, public testing::WithParamInterface<RollCase> {};

// Sets a tilt by hand and looks again one frame later. Only the roll may be corrected, since pitch
// and yaw carry the slope and the heading.
TEST_P(CarRollTest, InTheCareerACarsRollIsLevelledEveryFrameKeepingPitchAndYaw) {
  enterScene(GetParam().scene);
  makePlayer({0, 0, -50});
  CarAiController& car = makeCar({0, 0, 0});
  // Lets the car finish starting up first, so the angles set next are not changed by its start.
  frames(1);
  car.transform().setLocalEulerAngles({5, 40, 12});
  frames(1);
  const Vec3 e = car.transform().localEulerAngles();
  // The small tolerance allows for rounding when the angles are converted to a rotation and back.
  EXPECT_NEAR(e.x, 5.0f, 1e-3f);
  EXPECT_NEAR(e.y, 40.0f, 1e-3f);
  EXPECT_NEAR(e.z, GetParam().levelled ? 0.0f : 12.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, CarRollTest,
                         testing::Values(RollCase{kGameplayScene, true}, RollCase{9, true},
                                         RollCase{kEndlessScene, false}));

} // namespace
