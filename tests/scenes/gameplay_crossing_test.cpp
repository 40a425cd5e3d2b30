// The railway crossing and the drawbridge as the bus meets them in the gameplay scene: the
// closing starts when the bus comes near, the advice for drivers follows the barriers, waiting
// keeps the rule and driving on while the lamps flash breaks it, the train holds for a bus on
// the track, and a bus on a lifted bridge is put back on the road before the barrier.

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "core/level_controller.h"
#include "driving/crossings/crossing_rig.h"
#include "driving/crossings/crossing_zone.h"
#include "driving/instructions_script.h"
#include "driving/rule_zone_advice.h"
#include "driving/traffic_rules_start_engine_seat_belt.h"
#include "platform/ui.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/crossing_placement.h"
#include "support/content_files.h"
#include "support/gameplay_fixture.h"
#include "traffic/red_light_status.h"

using namespace engine;

namespace {

struct CrossingCase {
  const char* name;
  int level;
  RuleZoneKind kind;
  const char* rule; // the rule's name on the panel
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class GameplayCrossing : public testing_support::GameplaySceneFixture,
                         public ::testing::WithParamInterface<CrossingCase> {
protected:
  GameplayCrossing() {
    Device::setSystemMemoryOverrideMB(2048); // no traffic: the road is the bus's own
    play(GetParam().level);
    bus = VehiclePhysics::playerVehicle();
    for (CrossingZone* z : findObjectsOfType<CrossingZone>())
      if (z->gameObject().activeInHierarchy()) zone = z;
    if (zone) rig = zone->getComponent<CrossingRig>();
  }
  ~GameplayCrossing() override { Device::setSystemMemoryOverrideMB(std::nullopt); }

  // Puts the bus `along` metres from the crossing's centre on the lane that comes from `side`
  // (-1: travelling along the road's direction), facing the crossing, stopped.
  void putBus(float along) {
    const Vec3 dir = zone->roadDirection();
    const Vec3 right{dir.z, 0, -dir.x};
    const float side = along < 0 ? 1.0f : -1.0f; // the lane towards the crossing
    bus->moveTo(zone->centre() + dir * along + right * (2.5f * side) + Vec3(0, 0.3f, 0), lookRotation(dir * side));
    frames(2);
  }
  // Steps until the predicate holds, at most `limit` seconds; false when it never did.
  template <class F>
  bool runUntil(F done, double limit) {
    for (double t = 0; t < limit; t += 0.1) {
      if (done()) return true;
      seconds(0.1);
    }
    return done();
  }
  const RuleZoneAdvisors::Entry* adviceFor(float side) const {
    for (const auto& e : RuleZoneAdvisors::all())
      if (e.advice.kind == GetParam().kind && Dot(e.advice.direction, zone->roadDirection()) * side > 0) return &e;
    return nullptr;
  }
  static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.z * b.z; }
  std::string panelText() const {
    const InstructionsScript* panel = InstructionsScript::_instance.get();
    return panel && panel->_txtinstructions ? panel->_txtinstructions->text : std::string();
  }
  float green() const { return TrafficRulesStartEngineSeatBelt::_instance->_redGreenBarReward[1]->value(); }
  float red() const { return TrafficRulesStartEngineSeatBelt::_instance->_redGreenBarReward[0]->value(); }

  VehiclePhysics* bus = nullptr;
  CrossingZone* zone = nullptr;
  CrossingRig* rig = nullptr;
};

TEST_P(GameplayCrossing, ClosesWhenTheBusComesNearAndTheAdviceFollowsTheBarriers) {
  ASSERT_NE(zone, nullptr) << "the level carries its crossing";
  ASSERT_NE(rig, nullptr);
  const RuleZoneAdvisors::Entry* ahead = adviceFor(1);
  ASSERT_NE(ahead, nullptr) << "one entry for each direction of travel";
  ASSERT_NE(adviceFor(-1), nullptr);
  ASSERT_TRUE(ahead->advice.mustWait);
  EXPECT_TRUE(RuleZoneAdvisors::covers(ahead->advice, zone->centre()));
  EXPECT_FALSE(ahead->advice.mustWait()) << "open before anyone comes";

  putBus(-zone->record.approach - 30);
  seconds(3);
  EXPECT_EQ(zone->cycle.phase(), CrossingPhase::Open) << "a bus far away does not close it";
  putBus(-zone->record.stopLine - 8);
  bool sawDown = false, sawFlash = false;
  const double closing = zone->record.timings.total() + 1;
  for (double t = 0; t < closing; t += 0.25) {
    seconds(0.25);
    const RuleZoneAdvisors::Entry* e = adviceFor(1);
    ASSERT_NE(e, nullptr);
    const bool wait = e->advice.mustWait();
    EXPECT_EQ(wait, zone->cycle.mustWait());
    // The booms stand up while open and lie across their lanes, towards the road's centre
    // line, while the train or ship passes.
    for (const CrossingRig::Boom& b : rig->booms) {
      const Vec3 along = b.pivot->rotation() * Vec3(1, 0, 0);
      const Vec3 toCentre = zone->centre() - b.pivot->position();
      const CrossingZone::Place at = zone->placeOf(b.pivot->position());
      if (zone->cycle.phase() == CrossingPhase::Passing) {
        EXPECT_NEAR(along.y, 0.0f, 0.05f);
        const Vec3 right{zone->roadDirection().z, 0, -zone->roadDirection().x};
        EXPECT_GT(Dot(along, right) * -at.across, 0.9f) << "the boom reaches across the road";
        EXPECT_GT(Dot(along, toCentre), 0.0f);
      }
      if (zone->cycle.phase() == CrossingPhase::Open) {
        EXPECT_GT(along.y, 0.9f) << "up";
      }
    }
    if (zone->cycle.phase() == CrossingPhase::Passing) {
      sawDown = true;
      EXPECT_TRUE(wait);
    }
    if (zone->cycle.phase() == CrossingPhase::Open) {
      EXPECT_FALSE(wait);
    }
    if (wait) sawFlash |= rig->lamps[0].left->activeSelf() || rig->lamps[0].right->activeSelf();
    for (const auto& hold : zone->trafficHolds) {
      ASSERT_TRUE(hold);
      EXPECT_EQ(hold->holding(), wait) << "the traffic cars wait at the lines while drivers must";
    }
  }
  EXPECT_TRUE(sawDown);
  EXPECT_TRUE(sawFlash) << "the lamps flash while drivers must wait";
  EXPECT_FALSE(zone->cycle.mustWait());

  // The level going away takes its advice back.
  zone->gameObject().setActive(false);
  EXPECT_EQ(adviceFor(1), nullptr);
  EXPECT_EQ(adviceFor(-1), nullptr);
}

TEST_P(GameplayCrossing, WaitingAtTheLineAndCrossingAfterKeepsTheRule) {
  ASSERT_NE(zone, nullptr);
  putBus(-zone->record.stopLine - 7);
  ASSERT_TRUE(runUntil([&] { return zone->cycle.mustWait(); }, 2));
  // Some fines already on the red bar, so a reward shows as it going down.
  TrafficRulesStartEngineSeatBelt::_instance->_redGreenBarReward[0]->setValue(0.5f);
  const float greenBefore = green(), redBefore = red();
  ASSERT_TRUE(runUntil([&] { return !zone->cycle.mustWait(); }, zone->record.timings.total()));
  EXPECT_EQ(zone->verdict(), CrossingZone::Verdict::None) << "no verdict while it waits";
  putBus(0);
  EXPECT_EQ(zone->verdict(), CrossingZone::Verdict::Kept);
  EXPECT_NE(panelText().find(std::string(GetParam().rule) + " : <color=Green>+"), std::string::npos) << panelText();
  EXPECT_TRUE(green() > greenBefore || red() < redBefore) << "the bar moves towards green";
  putBus(zone->record.stopLine + 10);
  seconds(1);
  EXPECT_EQ(zone->verdict(), CrossingZone::Verdict::Kept) << "one verdict a closing";
}

TEST_P(GameplayCrossing, DrivingOnWhileTheLampsFlashBreaksTheRule) {
  ASSERT_NE(zone, nullptr);
  putBus(-zone->record.stopLine - 7);
  ASSERT_TRUE(runUntil([&] { return zone->cycle.mustWait(); }, 2));
  const float greenBefore = green(), redBefore = red();
  putBus(-1.0f);
  EXPECT_EQ(zone->verdict(), CrossingZone::Verdict::Broken);
  EXPECT_NE(panelText().find(std::string(GetParam().rule) + " : <color=Red>-"), std::string::npos) << panelText();
  EXPECT_TRUE(green() < greenBefore || red() > redBefore) << "the bar moves towards red";
  // Standing on the crossing: the passage waits with the deck down or the train short of the road.
  ASSERT_TRUE(runUntil([&] { return zone->cycle.held(); }, zone->record.timings.total()));
  EXPECT_LT(zone->cycle.passProgress(), 0.5f);
  if (GetParam().kind == RuleZoneKind::RailwayCrossing) {
    const float head = rig->headAlongLine();
    const float toRoad = std::abs(head - rig->lineLength / 2);
    EXPECT_GT(toRoad, zone->record.roadHalfWidth + 3) << "the train stands clear of the road";
  } else {
    EXPECT_LT(rig->leafLift(), 0.05f) << "the deck does not lift under the bus";
  }
  seconds(3);
  EXPECT_TRUE(zone->cycle.held());
  // Off the crossing, the passage goes on and the crossing opens again.
  putBus(zone->record.stopLine + 10);
  EXPECT_TRUE(runUntil([&] { return zone->cycle.phase() == CrossingPhase::Open; }, zone->record.timings.total()));
}

TEST_P(GameplayCrossing, TheLoweredBarrierHoldsABusDrivingAtIt) {
  ASSERT_NE(zone, nullptr);
  putBus(-zone->record.stopLine - 30);
  press(actions::kEngine);
  ASSERT_TRUE(runUntil([&] { return zone->cycle.phase() == CrossingPhase::Passing; }, zone->record.timings.total()));
  // Full throttle at the barrier until the passage is over.
  float furthest = -1e9f;
  while (zone->cycle.phase() == CrossingPhase::Passing) {
    Input::setAxis(actions::kThrottle, 1.0f);
    seconds(0.1);
    furthest = std::max(furthest, zone->placeOf(bus->transform().position()).along);
  }
  Input::setAxis(actions::kThrottle, 0.0f);
  // It drove up to the boom, its centre half a bus length behind it: never onto the crossing.
  EXPECT_GT(furthest, -zone->record.stopLine - 10.0f) << "the bus drove at the barrier";
  EXPECT_LT(furthest, -zone->record.stopLine - 2.0f);
  EXPECT_EQ(zone->verdict(), CrossingZone::Verdict::None);
  EXPECT_EQ(zone->resets(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Crossings, GameplayCrossing,
    ::testing::Values(CrossingCase{"RailwayOnLevel12", 12, RuleZoneKind::RailwayCrossing, "Train Pass"},
                      CrossingCase{"DrawbridgeOnLevel10", 10, RuleZoneKind::ShipCrossing, "Ship Pass"}),
    [](const auto& info) { return std::string(info.param.name); });

class GameplayDrawbridge : public testing_support::GameplaySceneFixture {};

TEST_F(GameplayDrawbridge, ABusOnTheLiftedBridgeIsPutBackBeforeTheBarrier) {
  Device::setSystemMemoryOverrideMB(2048);
  play(10);
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  CrossingZone* zone = nullptr;
  for (CrossingZone* z : findObjectsOfType<CrossingZone>())
    if (z->gameObject().activeInHierarchy()) zone = z;
  ASSERT_NE(zone, nullptr);
  const Vec3 dir = zone->roadDirection();
  const Vec3 right{dir.z, 0, -dir.x};
  auto put = [&](float along) {
    bus->moveTo(zone->centre() + dir * along + right * 2.5f + Vec3(0, 0.3f, 0), lookRotation(dir));
    frames(2);
  };
  put(-zone->record.stopLine - 7);
  // Lifted: half way through the passage the deck is up.
  for (double t = 0; t < 40 && !(zone->cycle.phase() == CrossingPhase::Passing && zone->cycle.passProgress() > 0.3f);
       t += 0.1)
    seconds(0.1);
  ASSERT_EQ(zone->cycle.phase(), CrossingPhase::Passing);
  ASSERT_GT(zone->getComponent<CrossingRig>()->leafLift(), 0.9f);
  put(0);
  Device::setSystemMemoryOverrideMB(std::nullopt);
  EXPECT_EQ(zone->verdict(), CrossingZone::Verdict::Broken);
  EXPECT_EQ(zone->resets(), 1);
  const CrossingZone::Place back = zone->placeOf(bus->transform().position());
  EXPECT_LT(back.along, -zone->record.stopLine) << "on the road it came from, behind the stop line";
  EXPECT_FALSE(zone->onCrossing(back));
  EXPECT_GT(bus->transform().position().y, zone->centre().y - 0.5f) << "on the road, not in the canal";
}

struct PlacementCase {
  const char* name;
  int level;
  const char* mentions;
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class GameplayCrossingPlacement : public testing_support::GameplaySceneFixture,
                                  public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(GameplayCrossingPlacement, ALevelThatDoesNotDriveOverTheCrossingFailsNamingFileAndCrossing) {
  play(0);
  const LevelController* levels = findObjectOfType<LevelController>();
  ASSERT_NE(levels, nullptr);
  const std::string levelsFile = content::contentPath("levels/levels.json");
  const content::LevelList list = content::loadLevelList(levelsFile);
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  // The shipped railway crossing, asked for in another level.
  auto crossings = content::loadCrossings(content::contentPath("world/crossings.json"));
  ASSERT_FALSE(crossings.empty());
  content::CrossingRecord moved = crossings.front();
  moved.levels = {GetParam().level};
  const std::string message = testing_support::contentErrorOf(
      [&] { scenes::placeCrossings({moved}, levels->allLevels, list, net, "world/crossings.json"); });
  EXPECT_NE(
      message.find("world/crossings.json: crossing \"" + moved.id + "\": level " + std::to_string(GetParam().level)),
      std::string::npos)
      << message;
  EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Placement, GameplayCrossingPlacement,
                         ::testing::Values(PlacementCase{"TheBoatLevel", 9, "does not drive over it"},
                                           PlacementCase{"ALevelOnOtherRoads", 0, "does not drive over it"},
                                           PlacementCase{"NoSuchLevel", 4000, "is not a level of the list"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
