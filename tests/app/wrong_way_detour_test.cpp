// The rule-breaking drive's trip the wrong way: it turns into a one-way street only where its
// lane comes across the street's mouth with room to turn, and the trip ends inside the street.

#include <gtest/gtest.h>

#include "app/autopilot/wrong_way_detour.h"

using autopilot::PathPoint;
using autopilot::wrongWayDetour;

namespace {

// A one-way street running north from z = 12 to z = 112: travel south in it is forbidden, and
// its mouth is the junction at z = 120.
RuleZoneAdvice oneWayStreet(bool forbidden) {
  RuleZoneAdvice a;
  a.kind = RuleZoneKind::NoEntry;
  a.entry = {0, 0, 112};
  a.direction = {0, 0, -1};
  a.length = 100;
  a.halfWidth = 5;
  a.forbidden = forbidden;
  return a;
}

std::vector<PathPoint> lane(std::initializer_list<engine::Vec3> points) {
  std::vector<PathPoint> l;
  for (const engine::Vec3& p : points) l.push_back({p, 40.0f});
  return l;
}

struct DetourCase {
  const char* name;
  bool forbidden;
  std::vector<PathPoint> line;
  engine::Vec3 position;
  bool turnsIn;
};

TEST(WrongWayDetour, TurnsInOnlyWhereTheLaneComesAcrossTheMouthWithRoomToTurn) {
  const auto eastbound = lane({{-120, 0, 118}, {0, 0, 118}, {120, 0, 118}});
  const DetourCase cases[] = {
      {"across the mouth ahead", true, eastbound, {-40, 0, 118}, true},
      {"too near to turn", true, eastbound, {-10, 0, 118}, false},
      {"beyond reach", true, eastbound, {-110, 0, 118}, false},
      {"a street that may be entered", false, eastbound, {-40, 0, 118}, false},
      {"out of the street the right way", true, lane({{2, 0, 0}, {2, 0, 120}, {2, 0, 240}}), {2, 0, 80}, false},
  };
  for (const DetourCase& c : cases) {
    const std::vector<RuleZoneAdvisors::Entry> zones{{1, oneWayStreet(c.forbidden)}};
    const auto path = wrongWayDetour(zones, c.line, 0, c.position);
    ASSERT_EQ(path.has_value(), c.turnsIn) << c.name;
    if (!path) continue;
    ASSERT_GE(path->size(), 2u);
    EXPECT_EQ(path->front().position, c.position) << c.name << ": starts where the bus is";
    const RuleZoneAdvice street = oneWayStreet(true);
    EXPECT_TRUE(RuleZoneAdvisors::covers(street, path->back().position)) << c.name << ": ends inside the street";
    // The last stretch runs against the one-way: the zone's forbidden direction.
    const engine::Vec3 last = path->back().position - (*path)[path->size() - 2].position;
    EXPECT_GT(glm::dot(engine::normalizedOrZero(last), street.direction), 0.9f) << c.name;
    for (const PathPoint& p : *path) EXPECT_LE(p.speedLimit, 20.0f) << c.name << ": slowly";
  }
}

} // namespace
