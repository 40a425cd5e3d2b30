// What the rules ask of the autopilot where it is: the indicator for the next turn of its lane
// (on some metres before the turn until it is through, not for bends), and what the rule zones
// around it publish (an indicator, lamps, a line to hold at while it must wait, a stretch it must
// not stop in), only for zones that apply to its way of travel.

#include <gtest/gtest.h>
#include <vector>

#include "app/autopilot/rule_keeping.h"

using autopilot::PathPoint;
using engine::Vec3;

namespace {

std::vector<PathPoint> lane(std::initializer_list<Vec3> points) {
  std::vector<PathPoint> l;
  for (const Vec3& p : points) l.push_back({p, 40.0f});
  return l;
}

// North for 200 m, then a turn: +x is to the right of north.
const std::vector<PathPoint> kRightTurn = lane({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {100, 0, 200}});
const std::vector<PathPoint> kLeftTurn = lane({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}, {-100, 0, 200}});
// The same right turn rounded over three corners a few metres apart.
const std::vector<PathPoint> kRoundedRight =
    lane({{0, 0, 0}, {0, 0, 100}, {0, 0, 195}, {2, 0, 199}, {5, 0, 201}, {10, 0, 202}, {110, 0, 202}});
// A bend of 20 degrees, and an S-bend (right then left again) that ends going north.
const std::vector<PathPoint> kBend = lane({{0, 0, 0}, {0, 0, 200}, {34, 0, 294}});
const std::vector<PathPoint> kSBend = lane({{0, 0, 0}, {0, 0, 200}, {10, 0, 210}, {10, 0, 400}});

struct TurnCase {
  const char* name;
  const std::vector<PathPoint>* line;
  size_t segment;
  Vec3 position;
  int indicate;
};

TEST(RuleKeepingTurns, TheIndicatorIsOnFromFortyMetresBeforeATurnUntilItIsThrough) {
  const TurnCase cases[] = {
      {"far before the turn", &kRightTurn, 1, {0, 0, 120}, 0},
      {"just outside the distance", &kRightTurn, 1, {0, 0, 158}, 0},
      {"inside the distance", &kRightTurn, 1, {0, 0, 165}, 1},
      {"at the corner", &kRightTurn, 1, {0, 0, 199}, 1},
      {"just through the turn", &kRightTurn, 2, {4, 0, 200}, 1},
      {"well through the turn", &kRightTurn, 2, {20, 0, 200}, 0},
      {"a left turn", &kLeftTurn, 1, {0, 0, 170}, -1},
      {"after a left turn", &kLeftTurn, 2, {-3, 0, 200}, -1},
      {"a turn rounded over corners", &kRoundedRight, 1, {0, 0, 170}, 1},
      {"in the rounded turn", &kRoundedRight, 3, {3, 0, 200}, 1},
      {"a bend", &kBend, 0, {0, 0, 180}, 0},
      {"an S-bend", &kSBend, 0, {0, 0, 185}, 0},
      {"a lane too short to turn", nullptr, 0, {0, 0, 0}, 0},
  };
  const std::vector<PathPoint> empty;
  for (const TurnCase& c : cases)
    EXPECT_EQ(autopilot::turnToIndicate(c.line ? *c.line : empty, c.segment, c.position), c.indicate) << c.name;
}

// A zone along +z whose entry lies `ahead` metres north of the vehicle at the origin.
RuleZoneAdvisors::Entry zone(RuleZoneKind kind, float ahead, float length = 40.0f) {
  RuleZoneAdvice a;
  a.kind = kind;
  a.entry = {0, 0, ahead};
  a.direction = {0, 0, 1};
  a.length = length;
  return {1, a};
}

struct ZoneCase {
  const char* name;
  std::vector<RuleZoneAdvisors::Entry> zones;
  Vec3 heading;
  autopilot::RuleView expected;
};

RuleZoneAdvisors::Entry with(RuleZoneAdvisors::Entry e, void (*change)(RuleZoneAdvice&)) {
  change(e.advice);
  return e;
}

TEST(RuleKeepingZones, WhatTheZonesAroundTheVehicleAskOfIt) {
  using autopilot::RuleView;
  const Vec3 north{0, 0, 1}, south{0, 0, -1};
  auto waiting = [](RuleZoneAdvice& a) { a.mustWait = [] { return true; }; };
  auto clear = [](RuleZoneAdvice& a) { a.mustWait = [] { return false; }; };
  auto left = [](RuleZoneAdvice& a) { a.indicate = -1; };
  auto aside = [](RuleZoneAdvice& a) { a.entry.x = 12.0f; };
  const ZoneCase cases[] = {
      {"nothing around", {}, north, {}},
      {"an indicator zone ahead", {with(zone(RuleZoneKind::Indicator, 30), left)}, north, {.indicate = -1}},
      {"an indicator zone too far", {with(zone(RuleZoneKind::Indicator, 55), left)}, north, {}},
      {"lamps zone near", {zone(RuleZoneKind::Headlights, 20)}, north, {.headlights = true}},
      {"lamps zone far", {zone(RuleZoneKind::Headlights, 40)}, north, {}},
      {"inside a lamps zone", {zone(RuleZoneKind::Headlights, -10)}, north, {.headlights = true}},
      {"lamps zone for the other way", {zone(RuleZoneKind::Headlights, 20)}, south, {}},
      {"a crossing that holds",
       {with(zone(RuleZoneKind::RailwayCrossing, 30, 10), waiting)},
       north,
       {.waitLine = 30.0f}},
      {"a crossing that is clear", {with(zone(RuleZoneKind::ShipCrossing, 30, 10), clear)}, north, {}},
      {"inside a crossing that holds", {with(zone(RuleZoneKind::RailwayCrossing, -2, 10), waiting)}, north, {}},
      {"the nearer of two holds",
       {with(zone(RuleZoneKind::GiveWay, 50, 5), waiting), with(zone(RuleZoneKind::RailwayCrossing, 25, 5), waiting)},
       north,
       {.waitLine = 25.0f}},
      {"a hold on a road beside", {with(with(zone(RuleZoneKind::GiveWay, 20, 5), waiting), aside)}, north, {}},
      {"a no-stopping stretch ahead", {zone(RuleZoneKind::NoStopping, 20)}, north, {.noStoppingAhead = 20.0f}},
      {"inside a no-stopping stretch", {zone(RuleZoneKind::NoStopping, -5)}, north, {.inNoStopping = true}},
      {"inside a no-overtaking stretch", {zone(RuleZoneKind::NoOvertaking, -5)}, north, {.inNoOvertaking = true}},
      {"beside a double line", {zone(RuleZoneKind::DoubleLine, -5)}, north, {.inDoubleLine = true}},
  };
  for (const ZoneCase& c : cases) {
    const RuleView v = autopilot::readZones(c.zones, {0, 0, 0}, c.heading);
    EXPECT_EQ(v.indicate, c.expected.indicate) << c.name;
    EXPECT_EQ(v.headlights, c.expected.headlights) << c.name;
    EXPECT_NEAR(v.waitLine.value_or(-1.0f), c.expected.waitLine.value_or(-1.0f), 1e-3f) << c.name;
    EXPECT_NEAR(v.noStoppingAhead.value_or(-1.0f), c.expected.noStoppingAhead.value_or(-1.0f), 1e-3f) << c.name;
    EXPECT_EQ(v.inNoStopping, c.expected.inNoStopping) << c.name;
    EXPECT_EQ(v.inNoOvertaking, c.expected.inNoOvertaking) << c.name;
    EXPECT_EQ(v.inDoubleLine, c.expected.inDoubleLine) << c.name;
  }
}

} // namespace
