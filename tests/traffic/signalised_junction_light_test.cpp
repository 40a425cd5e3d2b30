// The signalised junction prefab: a crossing driving a head per approach, each head with the
// stop line it governs; a car of the waypoint traffic stops at a red line and goes at green.

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "scenes/prefabs/signalised_junction.h"
#include "support/engine_test.h"
#include "traffic/car_ai_controller.h"
#include "traffic/red_light_status.h"
#include "traffic/traffic_light_controller.h"
#include "traffic/traffic_light_network.h"
#include "traffic_light_test_support.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using traffic_test::Shown;
using traffic_test::shown;

// Used for the stop line and for the car's lane, so the car is sure to meet the line it is tested
// against.
constexpr float kLaneX = 1.75f;
constexpr float kLineZ = -8.0f; // the northbound approach's stop line

// Yaw is the direction of travel, with 0 along +Z and 90 along +X. Approaches of the same group
// show the same colour, and the group has to be 0 or 1.
content::SignalApproach approach(Vec3 line, float yaw, Vec3 head, int group) {
  content::SignalApproach a;
  a.stopLine = {line.x, line.y, line.z};
  a.yawDegrees = yaw;
  a.width = 3.5f;
  a.signalHead = {head.x, head.y, head.z};
  a.group = group;
  return a;
}

// A four-way crossing at the origin; approach 0 drives north (+Z) in the lane at x = 1.75.
content::SignalJunction fourWay() {
  // Approaches 0 and 1 face each other in group 0, and 2 and 3 cross them in group 1. The tests
  // rely on this order when they ask for a head by its index.
  content::SignalJunction j;
  j.nodeId = "N1";
  j.approaches = {
      approach({kLaneX, 0, kLineZ}, 0, {4.5f, 0, -9}, 0),
      approach({-kLaneX, 0, 8}, 180, {-4.5f, 0, 9}, 0),
      approach({-8, 0, -kLaneX}, 90, {-9, 0, -4.5f}, 1),
      approach({8, 0, kLaneX}, 270, {9, 0, 4.5f}, 1),
  };
  return j;
}

// Builds the crossing before each test and runs one frame, so that the heads have started by the
// time a test reads them.
class SignalisedJunctionTest : public testing_support::EngineTest {
protected:
  SignalisedJunctionTest() {
    GameObject& city = GameObject::create("City");
    junction = scenes::buildSignalisedJunction(city.transform(), fourWay());
    frames(1);
  }
  const TrafficLightSystem& head(int i) const { return *junction.approaches[static_cast<size_t>(i)].head; }

  // A northbound car of the waypoint traffic, z metres along its lane.
  CarAiController& car(float z) {
    // Two waypoints make a straight lane 160 m long through the crossing; their order sets the
    // direction, south to north.
    GameObject& road = GameObject::create("Lane");
    auto& path = road.addComponent<platform::WaypointPath>();
    for (float pz : {-80.0f, 80.0f}) {
      GameObject& w = GameObject::create("W", &road.transform());
      w.transform().setPosition({kLaneX, 0, pz});
      path.waypoints.emplace_back(&w.transform());
    }
    GameObject& g = GameObject::create("Car");
    g.setTag(CarAiController::kTag);
    g.transform().setPosition({kLaneX, 0.8f, z});
    g.addComponent<engine::Rigidbody>().setKinematic(true);
    // The box is 4 m long, so the car's nose is 2 m ahead of its position.
    g.addComponent<engine::BoxCollider>(Vec3{1.8f, 1.4f, 4.0f});
    auto& walker = g.addComponent<platform::PathWalker>();
    walker.path = &path;
    walker.speed = 6.0f;
    // Together with startWaypoint = 1 this sends the car from its own z straight to the far end,
    // instead of starting it at z = -80.
    walker.moveToPathFirst = true;
    walker.startWaypoint = 1;
    auto& ai = g.addComponent<CarAiController>();
    // Linked before the car's first frame, because the AI pauses and resumes the car through this
    // walker.
    ai.refSplineScrpt = &walker;
    walker.startMoving();
    return ai;
  }
  // Runs frames of 0.02 s until the condition holds, checking before each one; 10 s allow 500
  // frames. It returns quietly when the time is up, so the caller has to check the result itself.
  void runUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / 0.02) && !done(); ++i) frames(1);
  }

  scenes::SignalisedJunction junction;
};

// Checks the wiring that the traffic relies on: the network drives the heads, each head knows its
// line, and the line is a trigger on the layer given by RedLightStatus.
TEST_F(SignalisedJunctionTest, EveryApproachHasAGlowingHeadAndAStopLineOnItsLayer) {
  ASSERT_TRUE(junction.network);
  ASSERT_EQ(junction.approaches.size(), 4u);
  EXPECT_EQ(junction.network->trafficLightsParallel.size(), 2u);
  EXPECT_EQ(junction.network->trafficLightsPerpendicular.size(), 2u);
  const int stopLineLayer = engine::LayerMask::nameToLayer(RedLightStatus::kLayer);
  // Without this check an unknown layer, given as a negative index, could still compare equal
  // further down.
  EXPECT_GE(stopLineLayer, 0);
  for (const auto& a : junction.approaches) {
    SCOPED_TRACE(a.head->name());
    EXPECT_TRUE(a.head->controlledByNetwork);
    EXPECT_EQ(a.head->stopLine.get(), a.stopLine.get());
    EXPECT_EQ(a.stopLine->gameObject().layer(), stopLineLayer);
    ASSERT_NE(a.stopLine->getComponent<engine::BoxCollider>(), nullptr);
    EXPECT_TRUE(a.stopLine->getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(a.marking);
    // All three lenses are checked whichever one is lit, since each must glow when its turn comes.
    for (const auto* lamps : {&a.head->Red, &a.head->Yellow, &a.head->Green}) {
      ASSERT_EQ(lamps->size(), 1u);
      const auto* r = (*lamps)[0]->getComponent<platform::MeshRenderer>();
      ASSERT_NE(r, nullptr);
      EXPECT_GT(r->materials().front()->emission, 0.5f) << "a lit lens glows";
    }
    // Despite its name this is the list that belongs to the approach's group: the perpendicular
    // one for group 1.
    const auto& parallel =
        a.group == 0 ? junction.network->trafficLightsParallel : junction.network->trafficLightsPerpendicular;
    EXPECT_NE(std::find(parallel.begin(), parallel.end(), a.head), parallel.end());
  }
}

// Takes ten samples over 45 s, so the comparison is made in several phases of the cycle and not
// just at the start.
TEST_F(SignalisedJunctionTest, TheTwoRoadsShowOppositeColoursAndTheirLinesFollow) {
  for (int step = 0; step < 10; ++step) {
    seconds(4.5);
    const Shown north = shown(head(0));
    EXPECT_EQ(shown(head(1)), north);
    const Shown crossing = shown(head(2));
    EXPECT_EQ(shown(head(3)), crossing);
    if (north == Shown::Yellow)
      EXPECT_EQ(crossing, Shown::Yellow);
    else
      EXPECT_EQ(crossing, north == Shown::Red ? Shown::Green : Shown::Red);
    // A line holds traffic at yellow as well as at red; only green opens it.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(junction.approaches[static_cast<size_t>(i)].stopLine->holding(), shown(head(i)) != Shown::Green);
  }
}

TEST_F(SignalisedJunctionTest, AWalkerCarStopsAtTheRedLineAndGoesAtGreen) {
  // Wait for the northbound head's red to begin: 20 s of red lie ahead.
  runUntil([&] { return shown(head(0)) == Shown::Yellow; }, 60);
  // Going through yellow first catches the start of a red. Waiting for red alone could end in the
  // middle of one, with too little left for the car to arrive.
  runUntil([&] { return shown(head(0)) == Shown::Red; }, 10);
  ASSERT_EQ(shown(head(0)), Shown::Red);
  // The nose has 28 m to go, a little under 5 s at 6 m/s, so the car reaches the line well within
  // the red.
  CarAiController& c = car(kLineZ - 30.0f);
  auto& walker = *c.refSplineScrpt;
  runUntil([&] { return walker.paused(); }, 10);
  ASSERT_TRUE(walker.paused());
  const float heldAt = c.transform().position().z;
  // Adding half the car's length gives the nose. With 1 m of tolerance the car's centre must stand
  // between z = -11 and -9.
  EXPECT_NEAR(heldAt + 2.0f, kLineZ, 1.0f) << "held with its nose at the line";
  runUntil([&] { return !walker.paused(); }, 30);
  EXPECT_EQ(shown(head(0)), Shown::Green) << "it goes when the head turns green";
  // Three seconds at 6 m/s are 18 m, which takes the car from about z = -10 past the required z =
  // 2.
  seconds(3);
  EXPECT_GT(c.transform().position().z, kLineZ + 10.0f);
}

// Switching off has to do two things at once: darken the heads and release a car that is already
// waiting.
TEST_F(SignalisedJunctionTest, ACrossingSwitchedOffGoesDarkAndLetsTrafficThrough) {
  GameObject& g = GameObject::create("Controller");
  auto& controller = g.addComponent<TrafficLightController>();
  controller.allLights.push_back(junction.network);
  runUntil([&] { return shown(head(0)) == Shown::Red; }, 60);
  // The nose is 12 m from the line, about 2 s of driving, so the car is held within the 5 s
  // allowed.
  CarAiController& c = car(kLineZ - 14.0f);
  runUntil([&] { return c.refSplineScrpt->paused(); }, 5);
  ASSERT_TRUE(c.refSplineScrpt->paused());
  controller.CloseLights("0");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(head(i)), Shown::Dark);
  // No frame has run since the call, so the car is released by the switching off itself and not by
  // a later update.
  EXPECT_FALSE(c.refSplineScrpt->paused());
  // A minute is three times the 20 s red, so a cycle still running in the background would have
  // lit a lamp again.
  seconds(60);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(head(i)), Shown::Dark);
  EXPECT_GT(c.transform().position().z, kLineZ + 10.0f);
}

// Has no ready-made crossing, because its test builds one from faulty input.
class SignalisedJunctionInputTest : public testing_support::EngineTest {};

TEST_F(SignalisedJunctionInputTest, AnApproachOfAnUnknownGroupIsLeftOutAndNamed) {
  content::SignalJunction j = fourWay();
  j.approaches[1].group = 2;
  // Created before the crossing is built, so that the message written during the build is caught.
  engine::LogCapture log;
  GameObject& city = GameObject::create("City");
  const auto built = scenes::buildSignalisedJunction(city.transform(), j);
  // Only the faulty approach is dropped; the other three are still built, and positions in the
  // result no longer match those in the input.
  EXPECT_EQ(built.approaches.size(), 3u);
  EXPECT_TRUE(log.contains("Signalised junction N1: approach 1 has group 2"));
}

} // namespace
