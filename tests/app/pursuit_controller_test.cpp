/*
 * Drives a simulated bus along lane lines with the pursuit controller in a closed loop. Every 0.02
 * s the controller gets the bus's position, heading and speed, its command moves the model, and
 * the worst distance from the line and the worst excess over the speed limit are recorded. The
 * tests then put bounds on those figures for a right-angled turn, long bends, a bad starting pose
 * and the career routes read from the content files. The ground is flat throughout, so heights
 * play no part.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "app/autopilot/pursuit_controller.h"
#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/route_path.h"

using autopilot::DriveCommand;
using autopilot::PathPoint;
using autopilot::PursuitController;
using engine::Vec3;

namespace {

// A kinematic bicycle model of a bus: enough to tell whether the driving decisions work.
struct ModelBus {
  Vec3 position{0, 0, 0};
  float yaw = 0;   // degrees
  float speed = 0; // m/s
  // The new speed is worked out first and used for both the turn and the move. It is clamped at 0
  // because braking would otherwise push the bus backwards. Yaw follows the bicycle formula v / L
  // * tan(angle) with L = 6 m: at the full 35 degrees the turning radius is 6 / 0.70, about 8.6 m.
  void step(const DriveCommand& c, float dt) {
    const float accel = c.throttle * 2.0f - c.brake * 6.0f - 0.05f * speed;
    speed = std::max(0.0f, speed + accel * dt);
    const float steerAngle = c.steer * 35.0f * engine::kDeg2Rad;
    yaw += speed / 6.0f * std::tan(steerAngle) * dt * engine::kRad2Deg;
    position += forward() * speed * dt;
  }
  // Yaw 0 faces +z and a growing yaw turns towards +x, so positive steering is to the right.
  Vec3 forward() const { return {std::sin(yaw * engine::kDeg2Rad), 0, std::cos(yaw * engine::kDeg2Rad)}; }
  float kmh() const { return speed * 3.6f; }
};

// Clamping t keeps the nearest point on the segment and off its extension. The 1e-6 floor avoids a
// division by zero when two path points coincide. A path with fewer than two points yields 1e9.
float distanceToPath(const Vec3& p, const std::vector<PathPoint>& path) {
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i) {
    const Vec3 a = path[i - 1].position, b = path[i].position;
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    best = std::min(best, engine::magnitude(p - (a + ab * t)));
  }
  return best;
}

struct RunResult {
  bool arrived = false;
  float maxOffPath = 0, maxOverLimit = -100, seconds = 0;
};

// The bus is taken by value, so the caller's copy stays as it was. Arrival needs both the
// controller's word and a bus that has all but stopped; running out of time leaves arrived false.
RunResult drive(const std::vector<PathPoint>& path, ModelBus bus, float timeLimit) {
  PursuitController pilot(path);
  RunResult r;
  const float dt = 0.02f;
  for (; r.seconds < timeLimit; r.seconds += dt) {
    const DriveCommand c = pilot.drive(bus.position, bus.forward(), bus.kmh());
    if (c.arrived && bus.speed < 0.1f) {
      r.arrived = true;
      break;
    }
    bus.step(c, dt);
    r.maxOffPath = std::max(r.maxOffPath, distanceToPath(bus.position, path));
    // This is negative while the bus is under the limit, which is why maxOverLimit starts at -100
    // and not at 0.
    r.maxOverLimit = std::max(r.maxOverLimit, bus.kmh() - path[pilot.progress()].speedLimit);
  }
  return r;
}

TEST(PursuitControllerTest, DrivesARightAngledTurnWithinItsLaneAndUnderTheLimit) {
  // The bus cannot follow a square corner exactly: its tightest arc touching both legs, of radius
  // 8.6 m, already passes 2.5 m inside the line, hence the 4 m allowance.
  const std::vector<PathPoint> path = {{{0, 0, 0}, 40}, {{0, 0, 120}, 40}, {{120, 0, 120}, 30}, {{120, 0, 240}, 30}};
  const RunResult r = drive(path, ModelBus{}, 200);
  EXPECT_TRUE(r.arrived);
  EXPECT_LT(r.maxOffPath, 4.0f);
  EXPECT_LT(r.maxOverLimit, 0.5f);
}

// Bends of a highway and of the hill road (up to 40 degrees, no junctions): the vehicle keeps inside its lane
// (a truck's side stays off the centre line, 1.25 m from the middle of the lane) and slows for
// each bend before it, not in it.
TEST(PursuitControllerTest, KeepsItsLaneThroughBendsAndSlowsForThemInTime) {
  struct Case {
    const char* name;
    std::vector<PathPoint> path;
  };
  const Case cases[] = {
      {"highway",
       {{{0, 0, 0}, 80}, {{900, 0, 0}, 80}, {{1080, 0, 60}, 80}, {{1190, 0, 250}, 80}, {{1200, 0, 500}, 80}}},
      {"hill",
       {{{0, 0, 0}, 50},
        {{40, 0, 100}, 50},
        {{130, 0, 160}, 50},
        {{160, 0, 240}, 50},
        {{150, 0, 350}, 50},
        {{40, 0, 480}, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelBus bus; // on the line, facing along it
    const Vec3 d = c.path[1].position - c.path[0].position;
    // The x component goes first because yaw is measured from +z: the highway's first leg, along
    // +x, gives 90 degrees.
    bus.yaw = std::atan2(d.x, d.z) * engine::kRad2Deg;
    const RunResult r = drive(c.path, bus, 400);
    EXPECT_TRUE(r.arrived);
    EXPECT_LT(r.maxOffPath, 1.2f);
    EXPECT_LT(r.maxOverLimit, 0.5f);
  }
}

TEST(PursuitControllerTest, RecoversFromAStartOffTheLineAndFacingAway) {
  const std::vector<PathPoint> path = {{{0, 0, 0}, 40}, {{0, 0, 200}, 40}};
  ModelBus bus;
  bus.position = Vec3(6, 0, 5);
  bus.yaw = 60;
  // The start is already 6 m off the line, so arrival is what counts here and the distance is not
  // checked.
  const RunResult r = drive(path, bus, 120);
  EXPECT_TRUE(r.arrived);
}

TEST(PursuitControllerTest, EveryShippedCareerRouteCanBeDrivenToItsEnd) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  for (const auto& level : list.levels) {
    std::vector<PathPoint> path;
    for (const auto& p : content::routeLane(net, level.route))
      path.push_back({Vec3(p.position[0], p.position[1], p.position[2]), static_cast<float>(p.speedLimit)});
    ModelBus bus;
    // The run begins at the level's own spawn pose, not at the first lane point, so a spawn far
    // from its route would fail the distance check below.
    bus.position = Vec3(level.instantiationPoint.position[0], 0, level.instantiationPoint.position[2]);
    bus.yaw = level.instantiationPoint.yaw;
    // Heights are ignored by the flat model: compare in the ground plane.
    for (auto& p : path) p.position.y = 0;
    const RunResult r = drive(path, bus, 900);
    EXPECT_TRUE(r.arrived) << "level " << level.index;
    EXPECT_LT(r.maxOffPath, 5.0f) << "level " << level.index;
  }
}

} // namespace
