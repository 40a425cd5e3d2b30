// The traffic rules as the bus meets them in the gameplay scene: the over-speed fine, the
// seat-belt control, a hit on an AI car and a stop line crossed while it holds.

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/points_controller.h"
#include "driving/car_speed_fine_checker.h"
#include "driving/instructions_script.h"
#include "driving/traffic_rules_and_reward.h"
#include "driving/traffic_rules_start_engine_seat_belt.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "support/gameplay_fixture.h"
#include "traffic/red_light_status.h"

using namespace engine;

namespace {

// The constructor opens level 0, so a test body starts with the scene already running and these
// pointers filled in. The pointers belong to that scene and are only borrowed here. A gtest ASSERT
// cannot be used in a constructor, so the null checks stand in the first test below.
class GameplayRulesTest : public testing_support::GameplaySceneFixture {
protected:
  GameplayRulesTest() {
    // No career traffic: the bus has its road to itself.
    Device::setSystemMemoryOverrideMB(2048);
    // The memory override has to be set before this call, so that it is already in force while the
    // scene is being built.
    gc = &play(0);
    bus = VehiclePhysics::playerVehicle();
    verdicts = TrafficRulesStartEngineSeatBelt::_instance.get();
    panel = InstructionsScript::_instance.get();
  }
  // The override is static and outlives the fixture, so it is cleared here; otherwise later tests
  // in the same process would run with 2048 MB too.
  ~GameplayRulesTest() override { Device::setSystemMemoryOverrideMB(std::nullopt); }
  // ASSERT in a helper returns from the helper alone. When the engine fails to start the test is
  // marked as failed, but its body still runs on.
  void startEngine() {
    press(actions::kEngine);
    seconds(2);
    ASSERT_TRUE(bus->engineRunning());
  }
  // Letting go of the throttle does not brake: the bus is still rolling when this returns.
  void drive(double s) {
    Input::setAxis(actions::kThrottle, 1.0f);
    seconds(s);
    Input::setAxis(actions::kThrottle, 0.0f);
  }
  // The verdicts the rules panel hands on to the results screen while the bus drives.
  std::vector<LevelCompleteUIManager::Rules> verdictsWhileDriving(double s) {
    // Collects the verdicts by listening to the panel's own event for the length of the drive.
    // Each raise appends the event's current toAssign, so two raises give two entries in the order
    // they came.
    std::vector<LevelCompleteUIManager::Rules> seen;
    GameEventListener collect;
    collect.Event_ = panel->rulesEvent;
    collect.eventRaise.addListener([&] { seen.push_back(panel->rulesEvent->toAssign); });
    collect.RegisterSelf();
    drive(s);
    // The listener is a local and its callback holds a reference to the local list, so it must be
    // off the event before the function returns.
    collect.UnregisterSelf();
    return seen;
  }
  // The tests read index 1, the bar that grows with a bonus and shrinks with a penalty.
  platform::Slider& bar(int i) { return *verdicts->_redGreenBarReward[static_cast<std::size_t>(i)]; }
  // A box standing across the road some metres ahead of the bus.
  GameObject& ahead(const char* name, float metres, Vec3 size) {
    GameObject& o = GameObject::create(name);
    const Transform& t = bus->transform();
    // Half the height is added because the position is the box's centre: a box 2 m high is raised
    // 1 m, which puts its underside level with the bus's origin.
    o.transform().setPosition(t.position() + t.forward() * metres + Vec3(0, size.y * 0.5f, 0));
    // Turned like the bus, so that the box's x size lies across the bus's path whichever way the
    // spawn point faces.
    o.transform().setRotation(t.rotation());
    o.addComponent<BoxCollider>(size);
    return o;
  }
  // Members are built before the constructor body runs, so the capture exists before the level
  // opens.
  LogCapture log;
  GameControllerScript* gc = nullptr;
  VehiclePhysics* bus = nullptr;
  TrafficRulesStartEngineSeatBelt* verdicts = nullptr;
  InstructionsScript* panel = nullptr;
};

TEST_F(GameplayRulesTest, TheHudCarriesTheSignThePanelAndTheBar) {
  ASSERT_NE(CarSpeedFineChecker::instance.get(), nullptr);
  ASSERT_NE(verdicts, nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(GameObject::find("HUD/HudPanel/SpeedLimitSign"), nullptr);
  ASSERT_NE(panel->_panelInstructions.get(), nullptr);
  EXPECT_FALSE(panel->_panelInstructions->activeSelf());
  ASSERT_NE(bus, nullptr);
  EXPECT_NE(bus->getComponent<TrafficRulesandReward>(), nullptr) << "the spawned bus judges its own rules";
}

// One row of the speed test. The name becomes part of the gtest name, so it must be unique and
// made of letters and digits.
struct SpeedCase {
  const char* name;
  int limit;
  bool fined;
};

class GameplaySpeedFine : public GameplayRulesTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(GameplaySpeedFine, DrivingAboveTheLimitCostsFiftyPoints) {
  startEngine();
  CarSpeedFineChecker::instance->speedLimit = GetParam().limit;
  const int before = PointsController::instance->myPoints;
  // About 20 km/h for 7 s: throttle below it, coasting above it.
  float slowest = 1e9f, fastest = 0.0f;
  // The loop makes 350 frames, 50 for each of the 7 seconds. The throttle is chosen anew each
  // frame from the current speed, which holds the bus near 20 km/h.
  for (int i = 0; i < 350; ++i) {
    Input::setAxis(actions::kThrottle, bus->speedKmh() < 20.0f ? 1.0f : 0.0f);
    frames(1);
    // The first 101 frames are left out, since the bus starts from rest and the minimum would
    // otherwise be about 0.
    if (i > 100) slowest = std::min(slowest, bus->speedKmh());
    fastest = std::max(fastest, bus->speedKmh());
  }
  Input::setAxis(actions::kThrottle, 0.0f);
  // The two bounds make the cases certain: a speed above 8 is over the limit of 5 for the whole
  // measured stretch, and a speed below 60 never reaches the limit of 100.
  ASSERT_GT(slowest, 8.0f) << "kept rolling";
  ASSERT_LT(fastest, 60.0f);
  // The bus stays over the limit for seconds on end, yet exactly one fine is expected in that
  // time.
  EXPECT_EQ(log.count("Over Speeding Fine: -50pts"), GetParam().fined ? 1 : 0);
  EXPECT_EQ(PointsController::instance->myPoints, before - (GetParam().fined ? 50 : 0));
}

INSTANTIATE_TEST_SUITE_P(Limits, GameplaySpeedFine,
                         ::testing::Values(SpeedCase{"Broken", 5, true}, SpeedCase{"Kept", 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine bonus is compared with the bar's whole value, so the bar must start at 0. A second
// press of the belt key must neither add the bonus again nor take it back.
TEST_F(GameplayRulesTest, TheEngineAndTheSeatBeltKeyEachEarnTheirBonusOnce) {
  startEngine();
  const float afterEngine = bar(1).value();
  EXPECT_NEAR(afterEngine, verdicts->engineFineValue, 1e-4f) << "starting the engine earns the engine bonus";
  press(actions::kSeatBelt);
  EXPECT_NEAR(bar(1).value(), afterEngine + verdicts->seatBeltBonusValue, 1e-4f);
  press(actions::kSeatBelt);
  EXPECT_NEAR(bar(1).value(), afterEngine + verdicts->seatBeltBonusValue, 1e-4f);
}

struct HitCase {
  const char* name;
  const char* tag;
  bool counted;
};

class GameplayCarHit : public GameplayRulesTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(GameplayCarHit, RunningIntoAnAiCarEmptiesTheGreenBar) {
  startEngine();
  const float before = bar(1).value();
  // With an empty bar a deduction could not be seen, so the engine bonus has to be there first.
  ASSERT_GT(before, 0.0f);
  // The same box is used in both cases; only the tag tells an AI car from a wall.
  ahead("Obstacle", 12.0f, {6, 2, 2}).setTag(GetParam().tag);
  const std::vector<LevelCompleteUIManager::Rules> seen = verdictsWhileDriving(5.0);
  auto* rules = bus->getComponent<TrafficRulesandReward>();
  EXPECT_NEAR(bar(1).value(), before - (GetParam().counted ? rules->AICarHitValue : 0.0f), 1e-4f);
  // The hit is one broken row on the results screen, while the panel stays as it was.
  ASSERT_EQ(seen.size(), GetParam().counted ? 1u : 0u);
  // The size check above has to pass before seen[0] is read; in the wall case the list is empty.
  if (GetParam().counted) {
    EXPECT_EQ(seen[0].text, TrafficRulesandReward::kAiCarHitRule);
    EXPECT_EQ(seen[0].sprite, panel->spritesInstructions.NoCollision);
    EXPECT_FALSE(seen[0].value);
  }
  EXPECT_FALSE(panel->_panelInstructions->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tags, GameplayCarHit,
                         ::testing::Values(HitCase{"AiCar", "AutonomousVehicle", true},
                                           HitCase{"Wall", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The parameter is true for a line that holds and false for one switched to green.
class GameplayRedLight : public GameplayRulesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameplayRedLight, CrossingAHoldingStopLineIsTheRedLightVerdict) {
  const bool red = GetParam();
  startEngine();
  GameObject& line = ahead("StopLine", 10.0f, {8, 2, 1});
  // As a trigger the box reports the crossing without stopping the bus, unlike the solid obstacle
  // of the hit test.
  line.getComponent<BoxCollider>()->setTrigger(true);
  line.setLayer(RedLightStatus::defineLayer());
  auto& status = line.addComponent<RedLightStatus>();
  // One frame passes so that the new component is running before its state is changed.
  frames(1);
  // The red case makes no call at all: it relies on a fresh RedLightStatus already holding.
  if (!red) status.enableGreen();
  const float green = bar(1).value();
  const std::vector<LevelCompleteUIManager::Rules> seen = verdictsWhileDriving(5.0);
  auto* rules = bus->getComponent<TrafficRulesandReward>();
  EXPECT_NEAR(bar(1).value(), green - (red ? rules->trafficLightGoStopValue : 0.0f), 1e-4f);
  ASSERT_EQ(seen.size(), red ? 1u : 0u) << "one verdict for one crossing";
  if (red) {
    EXPECT_EQ(seen[0].text, "Red Light Crossed");
    EXPECT_FALSE(seen[0].value);
  }
}

INSTANTIATE_TEST_SUITE_P(Lights, GameplayRedLight, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Red" : "Green"); });

} // namespace
