// The endless drive's player component on a road set: traffic requested ahead at intervals that
// shorten with speed, and red-signal running reported at the crossing of two routes.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "driving/driving_layers.h"
#include "driving/player_controller.h"
#include "scenes/prefabs/traffic_car.h"
#include "traffic/traffic_generator.h"
#include "traffic/traffic_light_junction.h"
#include "traffic_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using traffic_testing::kEndlessScene;
using traffic_testing::TrafficTest;

// Sets up what the player component looks for: a marker on the "Waypoints" layer with a traffic
// generator behind it. The layers are defined in the constructor, before a test body places
// anything on them.
class PlayerControllerTest : public TrafficTest {
protected:
  PlayerControllerTest() { driving::defineDrivingLayers(); }

  // A road set ahead of the bus: its generator's marker across the road on the "Waypoints"
  // layer 400 m on, its paths beyond.
  TrafficGenerator& roadSetAhead() {
    auto& piece = GameObject::create("Piece");
    piece.setTag("RoadSet0");
    piece.transform().setPosition({0, 0, 400});
    piece.setLayer(driving::kWaypointsLayer);
    piece.addComponent<engine::BoxCollider>(Vec3(40, 10, 4)).setTrigger(true);
    cars = &GameObject::create("Cars", &piece.transform());
    auto& gen = piece.addComponent<TrafficGenerator>();
    // The generated cars become children of this object, which is how carsAhead counts them.
    gen.CarsParent = &cars->transform();
    for (int i = 0; i < 2; ++i)
      gen.ItsPaths.emplace_back(&makePath("Path" + std::to_string(i + 1), 6, {4.0f * static_cast<float>(i), 0, 900},
                                          5.0f, &piece.transform()));
    return gen;
  }
  // Valid only after roadSetAhead, which sets the parent whose children are counted.
  int carsAhead() const { return cars->transform().childCount(); }
  GameObject* cars = nullptr;
};

struct IntervalCase {
  float kmh;
  float seconds; // between requests
};

class RequestIntervalTest : public PlayerControllerTest, public testing::WithParamInterface<IntervalCase> {};

// The timer counts up in seconds and starts again with each request. At 30 km/h, for example,
// there are no cars and a timer above 7.5 after 7.75 s; at 8.25 s there are cars and the timer is
// back below 0.5.
TEST_P(RequestIntervalTest, TrafficIsRequestedAheadOnceTheSpeedsIntervalHasPassed) {
  const IntervalCase c = GetParam();
  enterScene(kEndlessScene);
  scenes::registerTrafficCarTemplates();
  engine::VehiclePhysics& bus = makePlayer({0, 0, 0});
  auto& player = bus.gameObject().addComponent<PlayerController>();
  TrafficGenerator& gen = roadSetAhead();
  // The marker stays ahead for the whole test: even at 150 km/h the bus covers only about 220 m of
  // the 400 m in 5.25 s.
  setPlayerSpeed(bus, c.kmh);
  // Cleared after the speed is set, so time that passed while getting up to speed does not count
  // toward the interval.
  player.timer = 0.0f;
  seconds(c.seconds - 0.25);
  EXPECT_EQ(carsAhead(), 0) << "not yet";
  EXPECT_GT(player.timer, c.seconds - 0.5f);
  seconds(0.5);
  EXPECT_GT(carsAhead(), 0) << "the road set ahead was asked for traffic";
  EXPECT_EQ(gen.Player.get(), &bus.gameObject());
  EXPECT_LT(player.timer, 0.5f) << "the interval starts again";
}

// The interval steps at 60, 100, 150 and 200 km/h; a speed on a step takes the longer one.
INSTANTIATE_TEST_SUITE_P(Speeds, RequestIntervalTest,
                         testing::Values(IntervalCase{30, 8}, IntervalCase{59.5f, 8}, IntervalCase{60.5f, 7},
                                         IntervalCase{100, 7}, IntervalCase{100.5f, 5}, IntervalCase{150, 5},
                                         IntervalCase{180, 3.5f}, IntervalCase{230, 3}));

TEST_F(PlayerControllerTest, NothingAheadOnTheWaypointsLayerMeansNoRequest) {
  enterScene(kEndlessScene);
  scenes::registerTrafficCarTemplates();
  engine::VehiclePhysics& bus = makePlayer({0, 0, 0});
  auto& player = bus.gameObject().addComponent<PlayerController>();
  TrafficGenerator& gen = roadSetAhead();
  gen.gameObject().setLayer(0); // the marker on another layer
  // 120 km/h lies between the steps at 100 and 150, so the interval is 5 s. After 6 s a timer
  // below 5 shows that it came round although nothing was found ahead.
  setPlayerSpeed(bus, 120);
  seconds(6);
  EXPECT_EQ(carsAhead(), 0);
  EXPECT_FALSE(gen.Player);
  EXPECT_LT(player.timer, 5.0f) << "the requests still come round";
}

// Steps: "1"/"2" enter the route trigger, "1x"/"2x" leave it, "new" a new road set.
struct CrossingCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool route1Green;
  std::vector<std::string> steps;
  std::string violation; // the last message shown, "" for none
  bool crossing;
  // In these cases it is true while the bus is still in route 1's trigger; entering route 2's
  // first leaves it false.
  bool sentinel;
};

class SignalCrossingTest : public PlayerControllerTest, public testing::WithParamInterface<CrossingCase> {};

// Route 2 is red whenever route 1 is green. The first route entered is judged against its signal,
// and the other trigger then counts as the way out: after "1" on green and "1x", entering "2"
// brings no violation, and "2x" ends the crossing. After newRoadSet the same "2" is judged as a
// first entry and does bring one.
TEST_P(SignalCrossingTest, RunningARedSignalShowsTheViolationOfItsRoute) {
  const CrossingCase& c = GetParam();
  enterScene(kEndlessScene);
  engine::VehiclePhysics& bus = makePlayer({0, 0, 0});
  auto& player = bus.gameObject().addComponent<PlayerController>();
  auto& junction = GameObject::create("Junction").addComponent<TrafficLightJunction>();
  frames(1);
  junction.setEnabled(false); // the lights hold still for the test
  // Set after the first frame and with the junction disabled, so neither its start nor its running
  // lights can overwrite the chosen signal.
  junction.route1Enabled = c.route1Green;
  auto trigger = [](const char* tag) -> engine::Collider& {
    auto& g = GameObject::create(std::string("Trigger") + tag);
    g.setTag(tag);
    // Behind the bus, so the steps below are the only trigger events the player gets.
    g.transform().setPosition({0, 0, -50});
    auto& box = g.addComponent<engine::BoxCollider>(Vec3(1, 1, 1));
    box.setTrigger(true);
    return box;
  };
  engine::Collider& route1 = trigger("Route1");
  engine::Collider& route2 = trigger("Route2");
  for (const std::string& s : c.steps) {
    if (s == "1")
      player.onTriggerEnter(route1);
    else if (s == "2")
      player.onTriggerEnter(route2);
    else if (s == "1x")
      player.onTriggerExit(route1);
    else if (s == "2x")
      player.onTriggerExit(route2);
    else if (s == "new")
      player.newRoadSet();
  }
  EXPECT_EQ(player.lastViolation(), c.violation);
  EXPECT_EQ(player.isPlayerCrossing, c.crossing);
  EXPECT_EQ(player.sentinel, c.sentinel);
}

INSTANTIATE_TEST_SUITE_P(
    Crossings, SignalCrossingTest,
    testing::Values(CrossingCase{"RedOnRouteOne", false, {"1"}, "Traffic Signal Violation1", true, true},
                    CrossingCase{"GreenOnRouteOne", true, {"1"}, "", true, true},
                    CrossingCase{
                        "RouteTwoWhileRouteOneIsGreen", true, {"2"}, "Traffic Signal Violation2", false, false},
                    CrossingCase{"RouteTwoWhileRouteOneIsRed", false, {"2"}, "", true, false},
                    CrossingCase{"AcrossRouteOneThenOutOverRouteTwo", true, {"1", "1x", "2", "2x"}, "", false, false},
                    CrossingCase{"AcrossRouteTwoThenOutOverRouteOne", false, {"2", "2x", "1", "1x"}, "", false, false},
                    CrossingCase{"AnOverlappingTriggerIsIgnoredUntilTheFirstIsLeft", true, {"1", "2"}, "", true, true},
                    CrossingCase{"ANewRoadSetStartsTheCrossingAfresh",
                                 true,
                                 {"1", "1x", "new", "2"},
                                 "Traffic Signal Violation2",
                                 false,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
