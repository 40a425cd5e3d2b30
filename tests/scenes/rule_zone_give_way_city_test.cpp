// Give way in the city: where a level's signals are out, its route meets a give-way line on the
// way into every dark crossing. Waiting for a car on the crossing road, or meeting nobody, keeps
// the rule; driving through in front of such a car breaks it; a car coming the other way on
// the bus's own street has no right of way over it.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/route_path.h"
#include "driving/instructions_script.h"
#include "driving/rule_zones/rule_zone_kinds.h"
#include "driving/rule_zones/rule_zone_records.h"
#include "driving/traffic_rules_start_engine_seat_belt.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "support/gameplay_fixture.h"
#include "traffic/car_ai_controller.h"

using namespace engine;

namespace {

const content::LevelRecord& darkLevel(const content::LevelList& list) {
  const auto level = std::find_if(list.levels.begin(), list.levels.end(),
                                  [](const content::LevelRecord& r) { return !r.darkJunctions.empty(); });
  if (level == list.levels.end()) throw std::runtime_error("no career level has dark junctions");
  return *level;
}

TEST(GiveWayCityContent, EveryDarkCrossingOfALevelHasAGiveWayLineOnItsRouteIn) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  const auto zones = rule_zones::loadRuleZones(content::contentPath("world/rule_zones.json"));
  for (const content::LevelRecord& level : list.levels)
    for (const std::string& node : level.darkJunctions) {
      const auto at = std::find(level.route.begin(), level.route.end(), node);
      if (at == level.route.end() || at == level.route.begin()) continue; // not driven into
      const content::RoadNode* into = net.node(node);
      const content::RoadNode* before = net.node(*(at - 1));
      ASSERT_TRUE(into && before);
      const Vec3 centre{into->position[0], 0, into->position[2]};
      const Vec3 heading = normalizedOrZero(centre - Vec3(before->position[0], 0, before->position[2]));
      const bool met = std::any_of(zones.zones.begin(), zones.zones.end(), [&](const rule_zones::RuleZoneRecord& z) {
        if (z.kind != RuleZoneKind::GiveWay) return false;
        if (std::find(z.levels.begin(), z.levels.end(), level.index) == z.levels.end()) return false;
        const Vec3 line{z.position[0], 0, z.position[2]};
        const Vec3 watch{z.watch[0], 0, z.watch[2]};
        const float ahead = glm::dot(centre - line, heading);
        // Facing the route's way, the line just before the crossing, watching the crossing.
        return glm::dot(rule_zones::yawDirection(z.yaw), heading) > 0.95f && ahead > 0 && ahead < 15 &&
               magnitude(watch - centre) < 5;
      });
      EXPECT_TRUE(met) << "level " << level.index << " drives into dark crossing " << node << " with no give-way line";
    }
}

// Who else is at the crossing.
enum class Other { Nobody, CrossingCar, OncomingCar };

struct GiveWayCase {
  const char* name;
  Other other;
  bool wait; // stop before the line until the advice says the way is clear
  bool followed;
};
void PrintTo(const GiveWayCase& c, std::ostream* os) { *os << c.name; }

class GiveWayInTheCity : public testing_support::GameplaySceneFixture,
                         public ::testing::WithParamInterface<GiveWayCase> {
protected:
  static constexpr float kStartBefore = 40.0f; // metres before the line the bus starts
  static constexpr float kCarOut = 28.0f;      // metres from the crossing's middle the other car starts
  static constexpr float kCarSpeed = 2.0f;     // m/s: still coming up when the bus gets there
  static constexpr float kLane = 2.5f;

  GiveWayInTheCity() {
    // No career traffic: the only AI car is the one a case places.
    Device::setSystemMemoryOverrideMB(2048);
  }
  ~GiveWayInTheCity() override {
    collect.UnregisterSelf();
    Device::setSystemMemoryOverrideMB(std::nullopt);
  }

  void SetUp() override {
    const content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
    play(darkLevel(list).index);
    bus = VehiclePhysics::playerVehicle();
    ASSERT_NE(bus, nullptr);
    verdicts = TrafficRulesStartEngineSeatBelt::_instance.get();
    InstructionsScript* panel = InstructionsScript::_instance.get();
    ASSERT_TRUE(verdicts && panel);
    for (GiveWayZone* z : findObjectsOfType<GiveWayZone>())
      if (z->gameObject().activeInHierarchy() && z->published()) line = z;
    ASSERT_NE(line, nullptr) << "the open level has a give-way line";
    d = line->advice().direction;
    r = {d.z, 0, -d.x};
    press(actions::kEngine);
    seconds(2);
    ASSERT_TRUE(bus->engineRunning());
    bus->moveTo(line->advice().entry - d * kStartBefore + Vec3(0, 1.0f, 0), lookRotation(d));
    seconds(1);
    collect.Event_ = panel->rulesEvent;
    collect.eventRaise.addListener([this, panel] {
      seen.push_back({panel->rulesEvent->toAssign.text, panel->rulesEvent->toAssign.value});
    });
    collect.RegisterSelf();
  }

  // The other car, `kCarOut` from the crossing's middle in its lane, heading into the crossing.
  void placeOther(Other other) {
    if (other == Other::Nobody) return;
    const Vec3 watch = line->watch;
    // A crossing car comes from the bus's left in the lane nearer it; an oncoming one up the
    // bus's own street.
    carHeading = other == Other::CrossingCar ? r : -d;
    const Vec3 start = other == Other::CrossingCar ? watch - r * kCarOut - d * kLane : watch + d * kCarOut - r * kLane;
    GameObject& g = GameObject::create("ComingCar");
    g.setTag(CarAiController::kTag);
    g.transform().setPosition(start + Vec3(0, 0.8f, 0));
    g.transform().setRotation(lookRotation(carHeading));
    car = &g.addComponent<CarAiController>();
  }

  // One frame: the other car rolls on and the bus holds about `kmh` (0: brakes).
  void step(float kmh) {
    if (car) car->transform().setPosition(car->transform().position() + carHeading * (kCarSpeed * Time::deltaTime()));
    Input::setAxis(actions::kThrottle, kmh > 0 && bus->speedKmh() < kmh ? 1.0f : 0.0f);
    Input::setAxis(actions::kBrake, kmh > 0 ? 0.0f : 1.0f);
    frames(1);
  }
  float along() const { return glm::dot(bus->transform().position() - line->advice().entry, d); }
  bool mustWait() const {
    for (const auto& e : RuleZoneAdvisors::all())
      if (e.handle && e.advice.kind == RuleZoneKind::GiveWay && e.advice.mustWait && e.advice.mustWait()) return true;
    return false;
  }
  float score() const { return verdicts->_redGreenBarReward[1]->value() - verdicts->_redGreenBarReward[0]->value(); }

  struct Verdict {
    std::string text;
    bool followed;
  };
  LogCapture log;
  VehiclePhysics* bus = nullptr;
  TrafficRulesStartEngineSeatBelt* verdicts = nullptr;
  GiveWayZone* line = nullptr;
  CarAiController* car = nullptr;
  Vec3 d, r, carHeading;
  GameEventListener collect;
  std::vector<Verdict> seen;
};

TEST_P(GiveWayInTheCity, TheVerdictFollowsWhetherTheBusGaveWay) {
  const GiveWayCase& c = GetParam();
  placeOther(c.other);
  frames(1);
  EXPECT_EQ(mustWait(), c.other == Other::CrossingCar) << "the line asks to wait only for the crossing road";
  const float before = score();
  int guard = 0;
  if (c.wait) {
    while (along() < -4.0f && ++guard < 3000) step(15);
    while (mustWait() && ++guard < 6000) step(0);
    EXPECT_FALSE(mustWait()) << "the crossing car never cleared the junction";
    ASSERT_LT(along(), 0.0f) << "the bus rolled over the line while waiting";
  }
  while (along() < 15.0f && ++guard < 9000) step(20);
  ASSERT_GE(along(), 15.0f) << "the bus did not get through";
  std::vector<Verdict> giveWay;
  std::copy_if(seen.begin(), seen.end(), std::back_inserter(giveWay),
               [](const Verdict& v) { return v.text == "Give Way Signal"; });
  ASSERT_EQ(giveWay.size(), 1u);
  EXPECT_EQ(giveWay[0].followed, c.followed);
  if (c.followed)
    EXPECT_GT(score(), before);
  else
    EXPECT_LT(score(), before);
}

INSTANTIATE_TEST_SUITE_P(DarkCrossing, GiveWayInTheCity,
                         ::testing::Values(GiveWayCase{"ClearRoad", Other::Nobody, false, true},
                                           GiveWayCase{"InFrontOfACrossingCar", Other::CrossingCar, false, false},
                                           GiveWayCase{"WaitedForTheCrossingCar", Other::CrossingCar, true, true},
                                           GiveWayCase{"PastAnOncomingCar", Other::OncomingCar, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
