// The rule zones as the player's bus meets them in the gameplay scene: each kind kept and
// broken by what the bus does inside it, the verdicts on the rules channel and the bar, and
// the advice each zone publishes while its level is open.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "driving/instructions_script.h"
#include "driving/light_controller.h"
#include "driving/rule_zone_advice.h"
#include "driving/rule_zones/rule_zone_kinds.h"
#include "driving/traffic_rules_start_engine_seat_belt.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/rule_zones.h"
#include "support/gameplay_fixture.h"
#include "traffic/car_ai_controller.h"

using namespace engine;

namespace {

struct Verdict {
  std::string text;
  bool followed = false;
};

class RuleZoneSceneTest : public testing_support::GameplaySceneFixture {
protected:
  RuleZoneSceneTest() {
    // No career traffic: the only AI cars are the ones a test places.
    Device::setSystemMemoryOverrideMB(2048);
    play(0);
    bus = VehiclePhysics::playerVehicle();
    verdicts = TrafficRulesStartEngineSeatBelt::_instance.get();
    panel = InstructionsScript::_instance.get();
  }
  ~RuleZoneSceneTest() override {
    collect.UnregisterSelf();
    Device::setSystemMemoryOverrideMB(std::nullopt);
  }
  void SetUp() override {
    ASSERT_NE(bus, nullptr);
    ASSERT_NE(verdicts, nullptr);
    ASSERT_NE(panel, nullptr);
    press(actions::kEngine);
    seconds(2);
    ASSERT_TRUE(bus->engineRunning());
    start = bus->transform().position();
    forward = bus->transform().forward();
    forward.y = 0;
    forward = normalizedOrZero(forward);
    right = {forward.z, 0, -forward.x};
    yaw = std::atan2(forward.x, forward.z) * kRad2Deg;
    collect.Event_ = panel->rulesEvent;
    collect.eventRaise.addListener([this] {
      seen.push_back({panel->rulesEvent->toAssign.text, panel->rulesEvent->toAssign.value});
    });
    collect.RegisterSelf();
  }
  // A zone `along` metres ahead of the bus's start and `aside` to its right, turned by `turn`.
  RuleZone& zone(RuleZoneKind kind, float along, float length, float turn = 0, float aside = 0, int indicate = 0) {
    rule_zones::RuleZoneRecord r;
    r.id = "test";
    r.kind = kind;
    const Vec3 at = start + forward * along + right * aside;
    r.position = {at.x, at.y, at.z};
    r.yaw = yaw + turn;
    r.length = length;
    r.halfWidth = 5;
    r.indicate = indicate;
    r.watch = {at.x, at.y, at.z};
    r.watchRadius = 25;
    return scenes::buildRuleZone(GameObject::create("TestZones").transform(), r);
  }
  // An AI car standing still, `along` ahead and `aside` to the right, facing `turn` from the bus.
  CarAiController& car(float along, float aside, float turn) {
    GameObject& g = GameObject::create("StandingCar");
    g.setTag(CarAiController::kTag);
    g.transform().setPosition(start + forward * along + right * aside + Vec3(0, 0.8f, 0));
    g.transform().setEulerAngles({0, yaw + turn, 0});
    return g.addComponent<CarAiController>();
  }
  // Drives at about `kmh` until the bus is `metres` past its start.
  void driveTo(float metres, float kmh = 20.0f) {
    for (int i = 0; i < 1500 && glm::dot(bus->transform().position() - start, forward) < metres; ++i) {
      Input::setAxis(actions::kThrottle, bus->speedKmh() < kmh ? 1.0f : 0.0f);
      frames(1);
    }
    Input::setAxis(actions::kThrottle, 0.0f);
  }
  void stopFor(double s) {
    Input::setAxis(actions::kBrake, 1.0f);
    seconds(s);
    Input::setAxis(actions::kBrake, 0.0f);
  }
  float score() const { return verdicts->_redGreenBarReward[1]->value() - verdicts->_redGreenBarReward[0]->value(); }
  std::vector<Verdict> of(const std::string& text) const {
    std::vector<Verdict> out;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(out), [&](const Verdict& v) { return v.text == text; });
    return out;
  }
  // Exactly one verdict of that rule, followed or broken, and the bar moved its way.
  void expectVerdict(const std::string& text, bool followed, float before) {
    const auto found = of(text);
    ASSERT_EQ(found.size(), 1u) << text;
    EXPECT_EQ(found[0].followed, followed) << text;
    if (followed)
      EXPECT_GT(score(), before) << text;
    else
      EXPECT_LT(score(), before) << text;
  }

  LogCapture log;
  VehiclePhysics* bus = nullptr;
  TrafficRulesStartEngineSeatBelt* verdicts = nullptr;
  InstructionsScript* panel = nullptr;
  Vec3 start, forward, right;
  float yaw = 0;
  GameEventListener collect;
  std::vector<Verdict> seen;
};

// ---- kinds whose broken and kept drives share a shape ------------------------------------

struct DriveCase {
  const char* name;
  RuleZoneKind kind;
  float turn;  // the zone's yaw against the bus's
  float aside; // the zone's entry right of the bus's start
  const char* verdict;
  bool followed;
  bool anyVerdict; // false: a kept rule that has no verdict of its own
};

class RuleZoneDrive : public RuleZoneSceneTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(RuleZoneDrive, DrivingThroughGivesTheRulesVerdict) {
  const DriveCase& c = GetParam();
  // Far enough ahead for the bus to meet even a give-way approach already rolling, and over
  // before the level's first bus stop, where the bus would be held.
  zone(c.kind, 30, 14, c.turn, c.aside);
  const float before = score();
  driveTo(47);
  if (c.anyVerdict) {
    expectVerdict(c.verdict, c.followed, before);
  } else {
    EXPECT_TRUE(of(c.verdict).empty()) << c.verdict;
    EXPECT_FLOAT_EQ(score(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RuleZoneDrive,
    ::testing::Values(
        // A one-way stretch: driven along its forbidden direction, or the allowed way.
        DriveCase{"NoEntryWrongEnd", RuleZoneKind::NoEntry, 0, 0, "Wrong Way", false, true},
        DriveCase{"NoEntryRightEnd", RuleZoneKind::NoEntry, 180, 0, "Wrong Way", false, false},
        // A centre line slanting across the bus's path from its left, or away to its left.
        DriveCase{"DoubleLineCrossed", RuleZoneKind::DoubleLine, 10, -1.0f, "Double Line Crossed", false, true},
        DriveCase{"DoubleLineKept", RuleZoneKind::DoubleLine, -10, -1.0f, "Double Line Crossed", false, false},
        // Driving through without stopping breaks no no-stopping rule.
        DriveCase{"NoStoppingDrivenThrough", RuleZoneKind::NoStopping, 0, 0, "No Stopping Region", false, false},
        // Give way with nothing near: the road was clear.
        DriveCase{"GiveWayClearRoad", RuleZoneKind::GiveWay, 0, 0, "Give Way Signal", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuleZoneSceneTest, StandingStillInANoStoppingStretchIsStopping) {
  zone(RuleZoneKind::NoStopping, 10, 30);
  const float before = score();
  driveTo(20);
  stopFor(4);
  driveTo(50);
  expectVerdict("No Stopping Region", false, before);
}

// ---- the kinds that judge what the driver switched on ------------------------------------

struct SwitchCase {
  const char* name;
  RuleZoneKind kind;
  const char* action; // pressed before the zone, or nothing
  int indicate;
  const char* verdict;
  bool followed;
};

class RuleZoneSwitch : public RuleZoneSceneTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RuleZoneSwitch, WhatIsSwitchedOnDecidesTheVerdict) {
  const SwitchCase& c = GetParam();
  zone(c.kind, 10, 25, 0, 0, c.indicate);
  const float before = score();
  if (c.action) press(c.action);
  driveTo(45);
  expectVerdict(c.verdict, c.followed, before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RuleZoneSwitch,
    ::testing::Values(
        SwitchCase{"HeadlightsOn", RuleZoneKind::Headlights, actions::kHeadlights, 0, "Headlights On", true},
        SwitchCase{"HeadlightsOff", RuleZoneKind::Headlights, nullptr, 0,
                   "Please turn on the headlights of your vehicle", false},
        SwitchCase{"LeftIndicated", RuleZoneKind::Indicator, actions::kLeftIndicator, -1, "Left Indicator", true},
        SwitchCase{"LeftNotIndicated", RuleZoneKind::Indicator, nullptr, -1, "Left Indicator", false},
        SwitchCase{"WrongSideIndicated", RuleZoneKind::Indicator, actions::kRightIndicator, -1, "Left Indicator",
                   false},
        SwitchCase{"RightIndicated", RuleZoneKind::Indicator, actions::kRightIndicator, 1, "Right Indicator", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuleZoneSceneTest, SwitchingTheHeadlightsOffInsideIsRed) {
  zone(RuleZoneKind::Headlights, 5, 40);
  press(actions::kHeadlights);
  driveTo(25);
  ASSERT_EQ(of("Headlights On").size(), 1u);
  press(actions::kHeadlights);
  driveTo(35);
  EXPECT_EQ(of("Please turn on the headlights of your vehicle").size(), 1u);
}

// ---- the kinds that watch the AI cars ----------------------------------------------------

struct TrafficCase {
  const char* name;
  RuleZoneKind kind;
  float carAlong, carAside, carTurn;
  bool waitAtLine; // stop just before the zone's entry first
  const char* verdict;
  bool followed;
  bool anyVerdict;
};

class RuleZoneTraffic : public RuleZoneSceneTest, public ::testing::WithParamInterface<TrafficCase> {};

TEST_P(RuleZoneTraffic, TheCarsAroundDecideTheVerdict) {
  const TrafficCase& c = GetParam();
  // The zone starts far enough ahead for the bus to meet its approach already rolling.
  zone(c.kind, 35, 30);
  car(c.carAlong, c.carAside, c.carTurn);
  frames(2);
  const float before = score();
  if (c.waitAtLine) {
    driveTo(26);
    stopFor(3);
  }
  driveTo(70);
  if (c.anyVerdict) {
    expectVerdict(c.verdict, c.followed, before);
  } else {
    EXPECT_TRUE(of(c.verdict).empty());
    EXPECT_FLOAT_EQ(score(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RuleZoneTraffic,
    ::testing::Values(
        // A car in the other lane travelling the bus's way is overtaken; an oncoming one is not.
        TrafficCase{"OvertakingACar", RuleZoneKind::NoOvertaking, 50, -4, 0, false, "Overtaking Not Allowed", false,
                    true},
        TrafficCase{"PassingAnOncomingCar", RuleZoneKind::NoOvertaking, 50, -4, 180, false, "Overtaking Not Allowed",
                    false, false},
        // A car on the road with the right of way, beside the junction: the bus must wait.
        TrafficCase{"GiveWayNotGiven", RuleZoneKind::GiveWay, 40, 10, -90, false, "Give Way Signal", false, true},
        TrafficCase{"GiveWayAfterWaiting", RuleZoneKind::GiveWay, 40, 10, -90, true, "Give Way Signal", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what the zones publish ---------------------------------------------------------------

bool published(RuleZoneKind kind) {
  const auto& all = RuleZoneAdvisors::all();
  return std::any_of(all.begin(), all.end(), [kind](const auto& e) { return e.advice.kind == kind; });
}

TEST_F(RuleZoneSceneTest, TheOpenLevelsZonesPublishTheirAdviceAndTakeItBackWhenTheyClose) {
  // Level 0's own zones: a double line and a no-stopping stretch; level 1's no overtaking is shut.
  EXPECT_TRUE(published(RuleZoneKind::DoubleLine));
  EXPECT_TRUE(published(RuleZoneKind::NoStopping));
  EXPECT_FALSE(published(RuleZoneKind::NoOvertaking));
  RuleZone& mine = zone(RuleZoneKind::Headlights, 10, 20);
  ASSERT_TRUE(mine.published());
  const auto& all = RuleZoneAdvisors::all();
  const auto entry = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.advice.headlights; });
  ASSERT_NE(entry, all.end());
  EXPECT_EQ(entry->advice.kind, RuleZoneKind::Headlights);
  EXPECT_NEAR(entry->advice.length, 20.0f, 1e-4f);
  mine.gameObject().setActive(false);
  EXPECT_FALSE(published(RuleZoneKind::Headlights));
  mine.gameObject().setActive(true);
  EXPECT_TRUE(published(RuleZoneKind::Headlights));
}

TEST_F(RuleZoneSceneTest, AGiveWayLineAsksToWaitWhileACarWithTheRightOfWayIsNear) {
  RuleZone& line = zone(RuleZoneKind::GiveWay, 25, 12);
  auto waiting = [&] {
    for (const auto& e : RuleZoneAdvisors::all())
      if (e.handle && e.advice.kind == RuleZoneKind::GiveWay && e.advice.mustWait) return e.advice.mustWait();
    return false;
  };
  ASSERT_TRUE(line.published());
  EXPECT_FALSE(waiting()) << "a clear road";
  CarAiController& near = car(30, 10, -90);
  EXPECT_TRUE(waiting());
  near.gameObject().setActive(false);
  EXPECT_FALSE(waiting());
}

} // namespace
