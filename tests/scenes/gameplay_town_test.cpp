// The town in the gameplay scene: pedestrians walking on the pavements, knocked down by the bus
// driving into them, the citizens waiting at the terminal, and the buses' random horn.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

#include "content/json_reader.h"
#include "content/road_network.h"
#include "core/game_controller_script.h"
#include "driving/cruise_controller.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "route/bus_random_horn.h"
#include "route/bus_stop_parking.h"
#include "route/civilian_controller.h"
#include "scenes/prefabs/random_horn.h"
#include "support/gameplay_fixture.h"

using namespace engine;

namespace {

// The distance from a point to the nearest city road's centre line, across the ground.
float distanceToCityRoad(const content::RoadNetwork& net, Vec3 p) {
  // Takes the smallest distance over all segments of the city roads. With no such road, or none
  // with two points, the starting 1e9 is returned, which fails the upper bound in the pavement
  // test.
  float best = 1e9f;
  for (const content::Road& r : net.roads) {
    if (r.kind != content::RoadKind::City) continue;
    // Written as i + 1 < size because the size is unsigned: size - 1 would wrap round for a road
    // without points.
    for (size_t i = 0; i + 1 < r.points.size(); ++i) {
      // Points are x, height, z; the height at index 1 is dropped, so the distance is measured on
      // the ground plane.
      const Vec2 a{r.points[i][0], r.points[i][2]}, b{r.points[i + 1][0], r.points[i + 1][2]}, q{p.x, p.z};
      // t is how far along the segment the nearest point lies. From (0,0) to (10,0), the point
      // (4,3) gives 0.4 and a distance of 3; the point (14,3) gives 1.4, clamped to 1, and a
      // distance of 5 from the end. The divisor is the squared length, so neighbouring points must
      // differ.
      const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      best = std::min(best, glm::length(q - (a + (b - a) * t)));
    }
  }
  return best;
}

class GameplayTownTest : public testing_support::GameplaySceneFixture {
protected:
  // Searches the scene anew on each call, so its size is the number of pedestrians there at that
  // moment.
  std::vector<CivilianController*> pedestrians() const { return findObjectsOfType<CivilianController>(); }
  // Starts the engine and drives off with the throttle held.
  void driveOff(VehiclePhysics& bus) {
    press(actions::kEngine);
    seconds(2);
    ASSERT_TRUE(bus.engineRunning());
    // The axis stays at full after the return; the caller sets it back to 0.
    Input::setAxis(actions::kThrottle, 1.0f);
  }
};

TEST_F(GameplayTownTest, PedestriansWalkAlongThePavements) {
  play(0);
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto people = pedestrians();
  ASSERT_FALSE(people.empty());
  std::vector<Vec3> before;
  // Positions are stored in the order of people, so the same index gives one pedestrian's start
  // and end.
  for (CivilianController* p : people) before.push_back(p->transform().position());
  seconds(2.0);
  for (size_t i = 0; i < people.size(); ++i) {
    CivilianController& p = *people[i];
    SCOPED_TRACE(p.transform().parent()->parent()->gameObject().name() + " " + std::to_string(i));
    const auto* follower = p.getComponent<platform::WaypointFollower>();
    ASSERT_NE(follower, nullptr);
    const Vec3 now = p.transform().position();
    // Beyond the road's edge (5 m from its centre) and on the 3 m of pavement.
    const float off = distanceToCityRoad(net, now);
    // The pavement runs from 5 m to 8 m from the centre line; the bounds keep 0.3 m from the
    // road's edge and 0.2 m from the far one.
    EXPECT_GT(off, 5.3f);
    EXPECT_LT(off, 7.8f);
    EXPECT_NEAR(now.y, 0.2f, 0.05f) << "on the kerb's height";
    const float walked = std::hypot(now.x - before[i].x, now.z - before[i].z);
    // This is the straight line between start and end, so a bend in the path makes it shorter than
    // the distance walked; the tolerance takes up 0.3 m.
    EXPECT_NEAR(walked, follower->speed * 2.0f, 0.3f);
    // A dot product of 0.9 allows about 26 degrees between the facing and the line walked.
    EXPECT_GT(glm::dot(p.transform().forward(), glm::normalize(now - before[i])), 0.9f) << "facing the way it walks";
  }
  // Their legs swing as they go.
  Transform* leg = people.front()->transform().find("Figure/LeftLeg");
  ASSERT_NE(leg, nullptr);
  std::set<int> angles;
  for (int i = 0; i < 20; ++i) {
    frames(2);
    // Angles are rounded to whole degrees, so tiny changes do not count as different positions of
    // the leg.
    angles.insert(static_cast<int>(std::lround(leg->localEulerAngles().x)));
  }
  EXPECT_GT(angles.size(), 3u);
}

TEST_F(GameplayTownTest, TheBusDrivingIntoAPedestrianKnocksItDownAndItIsGoneThreeSecondsLater) {
  play(0);
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  // One of them steps onto the lane ahead of the bus and stands there.
  CivilianController* victim = pedestrians().front();
  // With its speed at 0 the follower no longer carries the pedestrian along its path, so it stays
  // where it is put.
  victim->getComponent<platform::WaypointFollower>()->speed = 0;
  const Vec3 ahead = bus->transform().position() + bus->transform().forward() * 30.0f;
  victim->transform().setPosition({ahead.x, 0, ahead.z});
  // The reference is taken while the pedestrian still stands. It turns false once the root object
  // is destroyed, which is how the end of the test sees the removal.
  Ref<GameObject> root(victim->transform().parent()->parent()->gameObject());
  const size_t others = pedestrians().size() - 1;
  // An open stop on the way could take hold of the bus before it reaches the pedestrian 30 m
  // ahead.
  for (auto* stop : findObjectsOfType<BusStopParking>()) stop->gameObject().setActive(false);
  driveOff(*bus);
  auto* anim = victim->civilianAnim.get();
  ASSERT_NE(anim, nullptr);
  float speedBefore = 0;
  for (int i = 0; i < 800 && !anim->isInState("Die"); ++i) {
    // Stored before each frame is stepped, so when the loop ends it holds the speed just before
    // the hit.
    speedBefore = bus->speedKmh();
    frames(1);
  }
  EXPECT_TRUE(anim->isInState("Die"));
  // The threshold is in metres per second; 3.6 turns it into km/h to match speedKmh.
  EXPECT_GT(speedBefore, CivilianController::kKnockDownSpeed * 3.6f);
  EXPECT_GT(bus->speedKmh(), 0.8f * speedBefore) << "a person does not stop a bus dead";
  EXPECT_FALSE(victim->getComponent<Collider>()->enabled());
  EXPECT_FALSE(victim->getComponent<platform::WaypointFollower>()->enabled());
  Input::setAxis(actions::kThrottle, 0.0f);
  // The two waits bracket the three seconds: after 2.8 s the root is still there, after 3.2 s it
  // is gone.
  seconds(2.8);
  EXPECT_TRUE(root);
  seconds(0.4);
  EXPECT_FALSE(root);
  EXPECT_EQ(pedestrians().size(), others);
}

TEST_F(GameplayTownTest, OneCitizenWaitsAtTheTerminal) {
  play(0);
  GameObject* waiting = GameObject::find("WaitingCitizens");
  ASSERT_NE(waiting, nullptr);
  auto* selector = waiting->getComponent<CitizenSelector>();
  ASSERT_NE(selector, nullptr);
  ASSERT_GT(selector->citizens.size(), 1u);
  int shown = 0;
  for (const auto& c : selector->citizens) shown += c->activeSelf() ? 1 : 0;
  // The citizens are all built, and exactly one is active; the chosen reference must point to an
  // active one.
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(selector->chosen);
  EXPECT_TRUE(selector->chosen->activeSelf());
}

TEST_F(GameplayTownTest, OnlyTheBusesCarryTheRandomHorn) {
  struct Case {
    int level;
    bool horn;
  } cases[] = {{0, true}, {2, true}, {5, false}, {20, false}};
  for (const Case& c : cases) {
    play(c.level);
    VehiclePhysics* v = VehiclePhysics::playerVehicle();
    ASSERT_NE(v, nullptr) << c.level;
    auto* horn = v->getComponentInChildren<BusRandomHorn>();
    EXPECT_EQ(horn != nullptr, c.horn) << v->gameObject().name();
    if (horn) {
      // The random choice can be heard only if there are at least two clips.
      EXPECT_GE(horn->hornClips.size(), 2u);
    }
  }
}

TEST_F(GameplayTownTest, TheHornKeyPlaysOneOfTheBusHornsAtRandomUntilItsClipEnds) {
  play(0);
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  auto* horn = bus->getComponentInChildren<BusRandomHorn>();
  ASSERT_NE(horn, nullptr);
  // Untouched, it keeps quiet.
  seconds(2.0);
  EXPECT_FALSE(horn->myAudioSource->isPlaying());
  std::set<const platform::AudioClip*> heard;
  // Twelve toots make a false failure unlikely: with two clips drawn evenly and independently, all
  // twelve would be alike about once in 2048 runs.
  for (int toot = 0; toot < 12; ++toot) {
    press(actions::kHorn);
    ASSERT_TRUE(horn->myAudioSource->isPlaying()) << "toot " << toot;
    // The flag is set while a toot is under way and cleared after it, so it is checked on both
    // sides of the wait.
    EXPECT_TRUE(horn->updateChecked);
    const auto& clips = horn->hornClips;
    EXPECT_NE(std::find(clips.begin(), clips.end(), horn->myAudioSource->clip), clips.end());
    heard.insert(horn->myAudioSource->clip.get());
    // Released the frame after its clip ends.
    for (int i = 0; i < 500 && horn->myAudioSource->isPlaying(); ++i) frames(1);
    // The component gets one more frame to notice that its source has stopped.
    frames(1);
    EXPECT_FALSE(horn->updateChecked);
  }
  EXPECT_GT(heard.size(), 1u) << "not always the same horn";
}

} // namespace
