// Stop lines holding waypoint-path AI cars at red and yellow and releasing them at green, and
// the endless drive's junction that gives its two routes green in turn.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/physics.h"
#include "support/engine_test.h"
#include "traffic/car_ai_controller.h"
#include "traffic/red_light_status.h"
#include "traffic/traffic_light_junction.h"
#include "traffic_light_test_support.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kLineZ = 20.0f;
constexpr float kCarSpeed = 5.0f;
constexpr float kLineWidth = 8.0f;

// What a stop line shows: its lit lamp, and whether it holds.
enum class Line { Red, Yellow, Green, Other };

Line lineShows(const RedLightStatus& s) {
  const bool r = s.Lights[0]->activeSelf(), y = s.Lights[1]->activeSelf(), g = s.Lights[2]->activeSelf();
  if (int(r) + int(y) + int(g) != 1 || s.holding() == g) return Line::Other;
  return r ? Line::Red : y ? Line::Yellow : Line::Green;
}

// A stop line across a straight road along +Z and AI cars that drive the road.
class StopLineTest : public testing_support::EngineTest {
protected:
  StopLineTest() {
    line = &makeLine("StopLine", {0, 0, kLineZ});
    line->enableRed();
  }

  static RedLightStatus& makeLine(const std::string& name, Vec3 at) {
    return traffic_test::makeStopLine(name, at, kLineWidth);
  }

  // A lane along +Z at x.
  platform::WaypointPath& lane(float x) {
    GameObject& road = GameObject::create("Lane");
    auto& path = road.addComponent<platform::WaypointPath>();
    for (float z : {-40.0f, 60.0f, 160.0f, 260.0f}) {
      GameObject& w = GameObject::create("W", &road.transform());
      w.transform().setPosition({x, 0, z});
      path.waypoints.emplace_back(&w.transform());
    }
    return path;
  }

  // A car of the waypoint traffic on the lane at x: tagged, a kinematic body with its box,
  // controller and walker.
  CarAiController& car(const std::string& name, float z, float x = 0, bool tagged = true) {
    GameObject& g = GameObject::create(name);
    if (tagged) g.setTag(CarAiController::kTag);
    g.transform().setPosition({x, 0.8f, z});
    g.addComponent<engine::Rigidbody>().setKinematic(true);
    g.addComponent<engine::BoxCollider>(Vec3{1.8f, 1.4f, 4.0f});
    auto& walker = g.addComponent<platform::PathWalker>();
    walker.path = &lane(x);
    walker.speed = kCarSpeed;
    walker.moveToPathFirst = true;
    walker.startWaypoint = 1;
    auto& ai = g.addComponent<CarAiController>();
    ai.refSplineScrpt = &walker;
    walker.startMoving();
    return ai;
  }
  static float zOf(const CarAiController& c) { return c.transform().position().z; }
  static platform::PathWalker& walkerOf(const CarAiController& c) { return *c.refSplineScrpt; }
  bool held(const CarAiController& c) const {
    for (const auto& r : line->stopedVehivleList)
      if (r.get() == &c) return true;
    return false;
  }
  // Steps until the car's walker pauses; false when it never does within the time.
  bool runUntilPaused(const CarAiController& c, double maxSeconds = 10) {
    for (int i = 0; i < static_cast<int>(maxSeconds / 0.02) && !walkerOf(c).paused(); ++i) frames(1);
    return walkerOf(c).paused();
  }

  RedLightStatus* line = nullptr;
};

// A city line opens a little after its green, and later still while its junction is held (the
// player's vehicle finishing a turn there), but never later than the longest wait; a red that
// comes meanwhile keeps it closed.
TEST_F(StopLineTest, AGreenLineWaitsWhileItsJunctionIsHeldButNotForGood) {
  TrafficLightSystem& head = traffic_test::makeHead("Head", true);
  head.stopLine = line;
  head.stopLineClearSeconds = 3.0f;
  bool busy = true;
  head.junctionBusy = [&busy] { return busy; };

  head.RedLight();
  head.GreenLight();
  seconds(3.2);
  EXPECT_TRUE(line->holding()) << "the junction is held";
  busy = false;
  seconds(TrafficLightSystem::kBusyRetrySeconds + 0.1);
  EXPECT_FALSE(line->holding()) << "free again: the line opens";

  head.RedLight();
  busy = true;
  head.GreenLight();
  seconds(3.0 + TrafficLightSystem::kLongestBusyWait - 1.0);
  EXPECT_TRUE(line->holding());
  seconds(2.0); // the wait is looked at twice a second
  EXPECT_FALSE(line->holding()) << "held for good, the line opens after the longest wait";

  head.RedLight();
  head.GreenLight();
  seconds(4.0);
  head.RedLight();
  busy = false;
  seconds(2.0);
  EXPECT_TRUE(line->holding()) << "a red that came while it waited keeps it closed";
}

TEST_F(StopLineTest, EachLampStateLightsItsLampAloneAndOpensOnlyAtGreen) {
  struct Change {
    void (RedLightStatus::*enable)();
    Line expected;
  };
  for (const Change& c :
       {Change{&RedLightStatus::enableGreen, Line::Green}, Change{&RedLightStatus::enableYellow, Line::Yellow},
        Change{&RedLightStatus::enableRed, Line::Red}, Change{&RedLightStatus::enableGreen, Line::Green}}) {
    RedLightStatus& l = *line;
    (l.*c.enable)();
    EXPECT_EQ(lineShows(*line), c.expected);
  }
}

TEST_F(StopLineTest, ACarReachingAYellowLineIsHeldAtItAndGoesAtGreen) {
  line->enableYellow();
  CarAiController& c = car("Car", 0);
  ASSERT_TRUE(runUntilPaused(c));
  EXPECT_TRUE(held(c));
  const float stoppedAt = zOf(c);
  // Held with its nose at the line, not short of it or past it.
  EXPECT_NEAR(stoppedAt + 2.0f, kLineZ, 1.0f);
  seconds(10);
  EXPECT_FLOAT_EQ(zOf(c), stoppedAt);
  line->enableGreen();
  EXPECT_TRUE(line->stopedVehivleList.empty());
  EXPECT_FALSE(walkerOf(c).paused());
  seconds(2);
  EXPECT_GT(zOf(c), stoppedAt + 5.0f);
}

TEST_F(StopLineTest, AGreenLineLetsCarsThroughAndOnlyTaggedCarsAreHeld) {
  line->enableGreen();
  CarAiController& through = car("Through", 0);
  seconds(8);
  EXPECT_GT(zOf(through), kLineZ + 5.0f);
  EXPECT_TRUE(line->stopedVehivleList.empty());

  line->enableRed();
  CarAiController& untagged = car("Untagged", 0, 0, false);
  seconds(8);
  EXPECT_GT(zOf(untagged), kLineZ + 5.0f);
  EXPECT_TRUE(line->stopedVehivleList.empty());
}

TEST_F(StopLineTest, ACarAlreadyCrossingWhenTheLineClosesGoesOn) {
  line->enableGreen();
  CarAiController& c = car("Crossing", 0);
  // Its middle just past the line, its tail still over the stop box.
  for (int i = 0; i < 1000 && zOf(c) < kLineZ + 0.3f; ++i) frames(1);
  line->enableYellow();
  seconds(3);
  EXPECT_TRUE(line->stopedVehivleList.empty());
  EXPECT_GT(zOf(c), kLineZ + 10.0f);
}

struct HoldCase {
  const char* name;
  bool junction;
  float greenSeconds;  // the junction's green time
  float lineSetting;   // the line's own hold time without a junction
  double expectedHold; // how long a car never released waits
};

class StopLineHoldTest : public StopLineTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(StopLineHoldTest, ACarNeverReleasedGoesOnByItselfAfterTheHoldTime) {
  const HoldCase& h = GetParam();
  if (h.junction) {
    // A junction without stop lines of its own: only its green time matters here.
    GameObject& g = GameObject::create("Junction");
    g.addComponent<TrafficLightJunction>().TimeForSignalToRemainGreenInSeconds = h.greenSeconds;
  }
  line->holdSecondsWithoutJunction = h.lineSetting;
  CarAiController& c = car("Car", 0);
  ASSERT_TRUE(runUntilPaused(c));
  seconds(h.expectedHold - 0.2);
  EXPECT_TRUE(walkerOf(c).paused());
  seconds(0.4);
  EXPECT_FALSE(walkerOf(c).paused());
}

INSTANTIATE_TEST_SUITE_P(Holds, StopLineHoldTest,
                         ::testing::Values(HoldCase{"JunctionDefault", true, 15, 99, 30},
                                           HoldCase{"JunctionShortGreen", true, 5, 99, 20},
                                           HoldCase{"NoJunction", false, 0, 12, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StopLineTest, GreenReleasesOnlyTheHeldCarsThatAreStillThereAndWhole) {
  // Three lanes side by side, one car in each, all held at the red line.
  CarAiController& whole = car("Whole", 0, -2.5f);
  CarAiController& wrecked = car("Wrecked", 0, 0);
  CarAiController& destroyed = car("Destroyed", 0, 2.5f);
  for (CarAiController* c : {&whole, &wrecked, &destroyed}) ASSERT_TRUE(runUntilPaused(*c)) << c->name();
  for (CarAiController* c : {&whole, &wrecked, &destroyed}) EXPECT_TRUE(held(*c)) << c->name();
  wrecked.isCollided = true;
  engine::destroy(&destroyed.gameObject());
  frames(1);
  line->enableGreen();
  EXPECT_TRUE(line->stopedVehivleList.empty()) << "the wrecked car is let go of too";
  EXPECT_FALSE(walkerOf(whole).paused());
  EXPECT_TRUE(walkerOf(wrecked).paused()) << "a wrecked car stays where it is";
}

TEST_F(StopLineTest, ALineThatGoesInactiveLetsItsCarsGo) {
  CarAiController& c = car("Car", 0);
  ASSERT_TRUE(runUntilPaused(c));
  line->gameObject().setActive(false);
  EXPECT_FALSE(walkerOf(c).paused());
  EXPECT_TRUE(line->stopedVehivleList.empty());
}

TEST_F(StopLineTest, TheLineIsFoundByARayOnItsLayerWhileItHolds) {
  line->gameObject().setLayer(RedLightStatus::defineLayer());
  EXPECT_EQ(engine::LayerMask::nameToLayer(RedLightStatus::kLayer), RedLightStatus::defineLayer());
  frames(1);
  const unsigned mask = engine::LayerMask::getMask({RedLightStatus::kLayer});
  auto ray = [&] { return engine::Physics::raycast({0, 1, 0}, {0, 0, 1}, 40, mask, engine::TriggerHits::Collide); };
  auto hit = ray();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject, &line->gameObject());
  EXPECT_TRUE(hit->gameObject->getComponent<RedLightStatus>()->holding());
  line->enableGreen();
  frames(1);
  EXPECT_FALSE(ray()) << "an open line is out of the way";
}

// The junction of two routes with its four stop lines (1 and 2 on route 1, 3 and 4 on route 2).
// Line 3 stands across the test road 20 m after the fixture's own line; the others stand aside.
class JunctionTest : public StopLineTest {
protected:
  static constexpr float kRouteTwoLineZ = kLineZ + 20.0f;
  void build(float green) {
    GameObject& g = GameObject::create("Junction");
    g.setActive(false);
    junction = &g.addComponent<TrafficLightJunction>();
    junction->TimeForSignalToRemainGreenInSeconds = green;
    engine::Ref<GameObject>* slots[] = {&junction->TrafficLight1, &junction->TrafficLight2, &junction->TrafficLight3,
                                        &junction->TrafficLight4};
    const Vec3 at[] = {{100, 0, 0}, {140, 0, 0}, {0, 0, kRouteTwoLineZ}, {180, 0, 0}};
    for (int i = 0; i < 4; ++i) {
      lines[i] = &makeLine("Junction" + std::to_string(i + 1), at[i]);
      *slots[i] = &lines[i]->gameObject();
    }
    g.setActive(true);
  }
  TrafficLightJunction* junction = nullptr;
  RedLightStatus* lines[4] = {};
};

struct JunctionSample {
  double at; // seconds after the junction's first frame
  Line route1, route2;
  bool route1Enabled;
};

TEST_F(JunctionTest, TheRoutesTakeTurnsYellowGreenYellowRed) {
  build(15);
  EXPECT_EQ(TrafficLightJunction::instance.get(), junction);
  frames(1);
  const JunctionSample samples[] = {
      {0.0, Line::Yellow, Line::Red, false},  {1.4, Line::Yellow, Line::Red, false},
      {1.6, Line::Green, Line::Red, true},    {16.4, Line::Green, Line::Red, true},
      {16.6, Line::Yellow, Line::Red, true},  {18.1, Line::Red, Line::Yellow, true},
      {19.6, Line::Red, Line::Green, false},  {34.4, Line::Red, Line::Green, false},
      {34.6, Line::Red, Line::Yellow, false}, {36.1, Line::Yellow, Line::Red, false},
      {37.6, Line::Green, Line::Red, true},
  };
  double now = 0;
  for (const JunctionSample& s : samples) {
    SCOPED_TRACE("at " + std::to_string(s.at) + " s");
    seconds(s.at - now);
    now = s.at;
    for (int i : {0, 1}) EXPECT_EQ(lineShows(*lines[i]), s.route1);
    for (int i : {2, 3}) EXPECT_EQ(lineShows(*lines[i]), s.route2);
    EXPECT_EQ(junction->route1Enabled, s.route1Enabled);
  }
}

TEST_F(JunctionTest, SwitchedOffAndOnAgainItStartsOverAtRouteOne) {
  build(15);
  frames(1);
  seconds(25); // route 2 green
  ASSERT_EQ(lineShows(*lines[2]), Line::Green);
  junction->gameObject().setActive(false);
  seconds(40);
  junction->gameObject().setActive(true);
  EXPECT_EQ(lineShows(*lines[0]), Line::Yellow);
  EXPECT_EQ(lineShows(*lines[2]), Line::Red) << "never open together";
  seconds(1.6);
  EXPECT_EQ(lineShows(*lines[0]), Line::Green);
  EXPECT_EQ(lineShows(*lines[3]), Line::Red);
  EXPECT_TRUE(junction->route1Enabled);
}

TEST_F(JunctionTest, AJunctionThatIsGoneNoLongerSetsTheHoldTime) {
  build(5);
  frames(1);
  EXPECT_FLOAT_EQ(line->holdSeconds(), 20.0f);
  engine::destroy(&junction->gameObject());
  frames(1);
  line->holdSecondsWithoutJunction = 12.0f;
  EXPECT_FALSE(TrafficLightJunction::instance);
  EXPECT_FLOAT_EQ(line->holdSeconds(), 12.0f);
}

class JunctionGreenShareTest : public JunctionTest, public ::testing::WithParamInterface<float> {};

TEST_P(JunctionGreenShareTest, EachRouteIsGreenForTheGreenTimeInEveryFullTurnOfBoth) {
  const float green = GetParam();
  build(green);
  frames(1);
  const int periodFrames = static_cast<int>(2 * (green + 3.0f) / 0.02f + 0.5f);
  double green1 = 0, green2 = 0, both = 0;
  for (int f = 0; f < 2 * periodFrames; ++f) {
    frames(1);
    const bool g1 = lineShows(*lines[0]) == Line::Green, g2 = lineShows(*lines[2]) == Line::Green;
    green1 += g1 ? 0.02 : 0;
    green2 += g2 ? 0.02 : 0;
    both += g1 && g2 ? 0.02 : 0;
  }
  EXPECT_NEAR(green1, 2 * green, 0.1);
  EXPECT_NEAR(green2, 2 * green, 0.1);
  EXPECT_EQ(both, 0.0) << "the routes are never green together";
}

INSTANTIATE_TEST_SUITE_P(GreenTimes, JunctionGreenShareTest, ::testing::Values(15.0f, 5.0f));

TEST_F(JunctionTest, ACarHeldAtARouteTwoLineGoesWhenRouteTwoTurnsGreen) {
  line->enableGreen();
  build(15);
  frames(1);
  const double firstFrame = engine::Time::time();
  // Route 2 is red until 1.5 + 15 + 1.5 + 1.5 s; the car reaches its line well before.
  CarAiController& c = car("Car", kRouteTwoLineZ - 12.0f);
  ASSERT_TRUE(runUntilPaused(c, 5));
  EXPECT_EQ(lines[2]->stopedVehivleList.size(), 1u);
  for (int i = 0; i < 2000 && walkerOf(c).paused(); ++i) frames(1);
  EXPECT_NEAR(engine::Time::time() - firstFrame, 19.5, 0.05);
  EXPECT_EQ(lineShows(*lines[2]), Line::Green);
}

} // namespace
