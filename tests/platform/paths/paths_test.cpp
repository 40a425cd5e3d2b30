/*
 * Tests two components that move an object along the waypoints of a path: a walker that is
 * started, paused and resumed by calls, and a follower that is driven by being enabled. The
 * fixture lays out a straight path, so distance travelled is simply the z coordinate and equals
 * speed times time. Each test sets the path and the speed, starts the movement, advances time and
 * compares position, current waypoint and events.
 */
#include <gtest/gtest.h>

#include "platform/paths.h"
#include "support/engine_test.h"

using namespace engine;
using platform::PathWalker;
using platform::WaypointFollower;
using platform::WaypointPath;

namespace {

class PathsTest : public testing_support::EngineTest {
protected:
  // A straight path along +Z with a waypoint every 10 m.
  WaypointPath& straightPath(int points) {
    // The waypoints are children of the path's object, created in travel order. They must exist
    // before collectChildren gathers them, so the component is added last. Three points end at z =
    // 20, four at z = 30.
    auto& root = GameObject::create("Path1");
    for (int i = 0; i < points; ++i) {
      auto& w = GameObject::create("wp" + std::to_string(i), &root.transform());
      w.transform().setPosition({0, 0, 10.0f * static_cast<float>(i)});
    }
    auto& p = root.addComponent<WaypointPath>();
    p.collectChildren();
    return p;
  }
};

TEST_F(PathsTest, WalkerRunsPerWaypointEventsAndStopsAtTheEnd) {
  auto& path = straightPath(4);
  auto& car = GameObject::create("car").addComponent<PathWalker>();
  car.setPath(&path);
  car.speed = 10;
  std::vector<int> reached;
  // The index is captured by value because the loop variable is gone when the listener runs.
  // Waypoint 0 has an event as well, although the walker starts on it.
  for (int i = 0; i < 4; ++i) car.addWaypointListener(i, [&reached, i] { reached.push_back(i); });
  int completed = 0;
  car.onPathCompleted.addListener([&] { ++completed; });
  car.startMoving();
  EXPECT_EQ(car.transform().position(), Vec3(0, 0, 0)) << "starts on its start waypoint";
  seconds(1.0);
  EXPECT_NEAR(car.transform().position().z, 10.0f, 0.5f) << "about 10 m in a second at 10 m/s";
  // The 30 m take 3 s at 10 m/s, so 4 s in all leave a margin for the end event.
  seconds(3);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(car.moving());
  EXPECT_GT(glm::dot(car.transform().forward(), Vec3(0, 0, 1)), 0.99f) << "faces its travel";
  // The second run passes the same waypoints, but the list must stay at four entries.
  car.clearWaypointEvents();
  car.startMoving();
  seconds(4);
  EXPECT_EQ(reached.size(), 4u);
}

TEST_F(PathsTest, PausesForATimeOrUntilResumed) {
  auto& path = straightPath(3);
  auto& car = GameObject::create("car").addComponent<PathWalker>();
  car.setPath(&path);
  car.speed = 10;
  car.startMoving();
  car.pause(1.0f);
  seconds(0.9);
  EXPECT_FLOAT_EQ(car.transform().position().z, 0.0f);
  seconds(0.6);
  // The pause ends after 1 s of the 1.5 s, leaving about 0.5 s of travel or 5 m, well above the
  // limit.
  EXPECT_GT(car.transform().position().z, 2.0f);
  car.pause(0);
  const float z = car.transform().position().z;
  seconds(5);
  EXPECT_FLOAT_EQ(car.transform().position().z, z) << "0 pauses until resumed";
  car.resume();
  seconds(0.5);
  EXPECT_GT(car.transform().position().z, z);
}

TEST_F(PathsTest, WalkerApproachesItsStartFromWhereItStands) {
  auto& path = straightPath(3);
  auto& go = GameObject::create("car");
  go.transform().setPosition({20, 0, 10});
  auto& car = go.addComponent<PathWalker>();
  car.setPath(&path);
  car.startWaypoint = 1;
  // Makes the walker travel to its start waypoint instead of being placed on it. It has to be set
  // before startMoving, which decides how the run begins.
  car.moveToPathFirst = true;
  car.speed = 20;
  car.startMoving();
  EXPECT_EQ(car.currentWaypoint(), 1);
  frames(1);
  // The start waypoint is at (0, 0, 10), 20 m away. One 0.02 s frame at 20 m/s covers 0.4 m, so x
  // should be near 19.6.
  EXPECT_LT(go.transform().position().x, 20.0f);
  EXPECT_GT(go.transform().position().x, 0.0f) << "no jump";
}

TEST_F(PathsTest, FollowerRestartsAtThePathStartWhenReenabled) {
  auto& path = straightPath(3);
  auto& person = GameObject::create("citizen");
  auto& f = person.addComponent<WaypointFollower>();
  f.setEnabled(false);
  f.setPath(&path);
  f.speed = 10;
  seconds(1);
  EXPECT_EQ(person.transform().position(), Vec3(0, 0, 0)) << "disabled followers stay";
  f.setEnabled(true);
  seconds(1.5);
  // After 1.5 s at 10 m/s the person is about 15 m along, past waypoint 1 at 10 m. The current
  // waypoint is thus the one being walked to.
  EXPECT_EQ(f.currentWaypoint(), 2);
  f.setEnabled(false);
  f.setEnabled(true);
  // Read without a frame in between, so enabling itself has to reset the progress.
  EXPECT_EQ(f.currentWaypoint(), 0);
  seconds(3.5);
  EXPECT_TRUE(f.finished());
  EXPECT_NEAR(person.transform().position().z, 20.0f, 1e-3f);
}

} // namespace
