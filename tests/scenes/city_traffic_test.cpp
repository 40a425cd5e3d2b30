// The city's traffic on its own for ten simulated minutes, with the player's vehicle parked out
// of the way: sampled twice a second, every car stays on the roads, no two cars' bodies
// overlap, no car stands still for good, no car crosses a stop line that holds, and the
// population keeps its size, without the unjam ever having to take a car off. A few seeds, as
// the cars' speeds and starts decide where they meet.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "content/json_reader.h"
#include "content/road_network.h"
#include "content/traffic_lanes.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "scenes/city_traffic_scene.h"
#include "scenes/prefabs/traffic_car.h"
#include "scenes/prefabs/traffic_car_models.h"
#include "scenes/world_builder.h"
#include "support/engine_test.h"
#include "support/gameplay_fixture.h"
#include "traffic/car_ai_controller.h"
#include "traffic/my_traffic_controller.h"
#include "traffic/red_light_status.h"
#include "traffic/traffic_light_network.h"
#include "traffic/traffic_unjam.h"

using namespace engine;

namespace {

// A car's body box in the ground plane.
struct Footprint {
  Vec3 center, axisX, axisZ;
  float halfX = 0, halfZ = 0;
};

Footprint footprintOf(const CarAiController& car) {
  const BoxCollider* body = car.bodyCollider.get();
  const Transform& t = car.transform();
  Footprint f;
  const Vec3 half = body ? body->size() * 0.5f : Vec3(0.9f, 0.75f, 2.2f);
  f.center = t.transformPoint(body ? body->center() : Vec3(0));
  f.axisX = normalizedOrZero(Vec3(t.right().x, 0, t.right().z));
  f.axisZ = normalizedOrZero(Vec3(t.forward().x, 0, t.forward().z));
  f.halfX = half.x;
  f.halfZ = half.z;
  return f;
}

// Separating axes of two rectangles: true when they overlap by more than `slack` on every axis.
bool overlap(const Footprint& a, const Footprint& b, float slack) {
  const Vec3 d = b.center - a.center;
  for (const Vec3& axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
    auto reach = [&axis](const Footprint& f) {
      return std::abs(glm::dot(f.axisX, axis)) * f.halfX + std::abs(glm::dot(f.axisZ, axis)) * f.halfZ;
    };
    if (std::abs(glm::dot(d, axis)) > reach(a) + reach(b) - slack) return false;
  }
  return true;
}

// The sanitizer builds run the same drive on fewer seeds and for less time: they are ten times slower.
#if defined(__SANITIZE_ADDRESS__)
#define CITY_TRAFFIC_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CITY_TRAFFIC_SANITIZED 1
#endif
#endif
#ifdef CITY_TRAFFIC_SANITIZED
constexpr float kDriveMinutes = 2.0f;
const auto kSeeds = testing::Values(6u);
#else
constexpr float kDriveMinutes = 10.0f;
const auto kSeeds = testing::Values(1u, 3u, 6u);
#endif

class CityTrafficTest : public testing_support::EngineTest, public testing::WithParamInterface<unsigned> {
protected:
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const content::TrafficLanes lanes = content::buildTrafficLanes(net);
  scenes::CityTraffic traffic;

  void buildScene() {
    SceneManager::registerScene(2, "Gameplay", [this] {
      scenes::buildWorld(net);
      // The player's vehicle, parked far from every road, so the cars run on their own.
      VehiclePhysics* bus =
          VehiclePhysics::spawnPlayerVehicle(*vehicleTemplate(VehicleKind::Bus), Vec3(0, 5, -2600), Quat(1, 0, 0, 0));
      bus->rigidbody()->setKinematic(true);
      scenes::CityTrafficSettings s;
      for (int i = 0; i < scenes::trafficCarModelCount(); ++i) s.carTemplates.push_back(scenes::trafficCarTemplate(i));
      traffic = scenes::buildCityTraffic(lanes, net, s);
    });
    SceneManager::loadScene(2);
  }

  // How far a point lies outside the drivable roads and junction squares (0 on them).
  float offRoad(const Vec3& p) const {
    float best = 1e9f;
    for (const auto& r : net.roads) {
      if (r.kind == content::RoadKind::Water) continue;
      for (size_t i = 1; i < r.points.size(); ++i) {
        const Vec3 a(r.points[i - 1][0], 0, r.points[i - 1][2]), b(r.points[i][0], 0, r.points[i][2]);
        const Vec3 q(p.x, 0, p.z), ab = b - a;
        const float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, std::max(0.0f, magnitude(q - (a + ab * t)) - r.width / 2));
      }
    }
    for (const auto& j : lanes.junctions) {
      const float half = 7.0f; // the widest road's half width at a junction
      best = std::min(best, std::max(0.0f, std::max(std::abs(p.x - j.center[0]), std::abs(p.z - j.center[2])) - half));
    }
    return best;
  }
};

TEST_P(CityTrafficTest, TenMinutesOfTrafficKeepToTheRoadsTheLightsAndTheirDistance) {
  Random::seed(GetParam());
  buildScene();
  ASSERT_EQ(traffic.junctions.size(), lanes.junctions.size());
  seconds(1.0);
  constexpr float kSample = 0.5f, kMinutes = kDriveMinutes, kStuckSeconds = 90.0f;
  struct Stand {
    Vec3 anchor;
    float since;
  };
  std::map<const CarAiController*, Stand> standing;
  // Where each car's front was along each holding approach at the last sample.
  std::map<std::pair<const CarAiController*, size_t>, float> lastFront;
  int offRoadSeen = 0, overlapsSeen = 0, redRuns = 0, wrongCount = 0;
  float longestStand = 0.0f;
  std::vector<float> approachYaw;
  std::vector<const content::SignalApproach*> approaches;
  std::vector<const RedLightStatus*> lines;
  for (size_t j = 0; j < lanes.junctions.size(); ++j)
    for (size_t a = 0; a < lanes.junctions[j].approaches.size(); ++a) {
      approaches.push_back(&lanes.junctions[j].approaches[a]);
      lines.push_back(traffic.junctions[j].approaches[a].stopLine.get());
    }
  for (float t = 0; t < kMinutes * 60.0f; t += kSample) {
    seconds(kSample);
    std::vector<CarAiController*> cars;
    int population = 0;
    for (CarAiController* c : findObjectsOfType<CarAiController>()) {
      if (c->gameObject().destroyPending()) continue;
      ++population;
      // A car made this frame sets off at its first frame: it is where it will be after that.
      const platform::PathWalker* w = c->refSplineScrpt.get();
      if (w && (w->moving() || w->paused())) cars.push_back(c);
    }
    if (population != scenes::kCityTrafficCars) ++wrongCount;
    std::vector<Footprint> prints;
    for (CarAiController* c : cars) {
      const Vec3 p = c->transform().position();
      if (offRoad(p) > 0.5f && offRoadSeen++ < 5)
        ADD_FAILURE() << "a car left the roads at (" << p.x << ", " << p.z << ") at " << Time::time() << " s";
      auto it = standing.find(c);
      if (it == standing.end() || distance(it->second.anchor, p) > 1.0f) {
        standing[c] = {p, static_cast<float>(Time::time())};
      } else {
        longestStand = std::max(longestStand, static_cast<float>(Time::time()) - it->second.since);
      }
      prints.push_back(footprintOf(*c));
      // Crossing a holding stop line: the front well before the line at the last sample,
      // past it now, the line holding at both.
      for (size_t k = 0; k < approaches.size(); ++k) {
        const auto& a = *approaches[k];
        const float yaw = a.yawDegrees * kDeg2Rad;
        const Vec3 heading(std::sin(yaw), 0, std::cos(yaw)), right(heading.z, 0, -heading.x);
        const Vec3 rel = p - Vec3(a.stopLine[0], a.stopLine[1], a.stopLine[2]);
        const float along = glm::dot(rel, heading) + prints.back().halfZ;
        const auto key = std::make_pair(static_cast<const CarAiController*>(c), k);
        const bool inLane = std::abs(glm::dot(rel, right)) < a.width / 2 && std::abs(along) < 15.0f &&
                            glm::dot(prints.back().axisZ, heading) > 0.7f;
        if (!inLane || !lines[k] || !lines[k]->holding()) {
          lastFront.erase(key);
          continue;
        }
        const auto before = lastFront.find(key);
        if (before != lastFront.end() && before->second < -1.5f && along > 1.0f && redRuns++ < 5)
          ADD_FAILURE() << "a car ran the red at stop line " << k << " at " << Time::time() << " s";
        lastFront[key] = along;
      }
    }
    for (size_t i = 0; i < prints.size(); ++i)
      for (size_t j = i + 1; j < prints.size(); ++j)
        if (overlap(prints[i], prints[j], 0.05f) && overlapsSeen++ < 5)
          ADD_FAILURE() << "two cars overlap at (" << prints[i].center.x << ", " << prints[i].center.z << ") at "
                        << Time::time() << " s";
    // Forget cars that are gone.
    for (auto it = standing.begin(); it != standing.end();)
      it = std::find(cars.begin(), cars.end(), it->first) == cars.end() ? standing.erase(it) : std::next(it);
  }
  EXPECT_EQ(wrongCount, 0) << "the population changed its size";
  EXPECT_LT(longestStand, kStuckSeconds) << "a car stood still for good";
  const auto* unjam = traffic.controller ? traffic.controller->getComponent<TrafficUnjam>() : nullptr;
  ASSERT_NE(unjam, nullptr);
  EXPECT_EQ(unjam->removedSoFar(), 0) << "cars waited on each other until the unjam took them off";
}

INSTANTIATE_TEST_SUITE_P(Seeds, CityTrafficTest, kSeeds);

// The junction speed zones: a car on a junction's approach eases off towards a crawl, and one
// crossing the junction has been given its speed back at the zone before the line, so it never
// crawls through on the slowed speed (it would outlast the crossing road's red).
using JunctionSpeedZoneTest = CityTrafficTest;

TEST_F(JunctionSpeedZoneTest, ApproachesSlowTheCarsAndTheyCrossAtSpeed) {
  Random::seed(1);
  buildScene();
  ASSERT_FALSE(traffic.speedZones.empty());
  seconds(1.0);
  int slowedOnApproach = 0, slowedInJunction = 0, approachSamples = 0, crossingSamples = 0;
  float approachSpeed = 0, approachCruise = 0, crossingSpeed = 0;
  for (float t = 0; t < std::min(180.0f, kDriveMinutes * 60.0f); t += 0.25f) {
    seconds(0.25);
    for (CarAiController* c : findObjectsOfType<CarAiController>()) {
      const platform::PathWalker* w = c->refSplineScrpt.get();
      if (!w || !w->moving()) continue;
      const Vec3 p = c->transform().position();
      const Vec3 facing = c->transform().forward();
      for (const auto& j : lanes.junctions)
        for (const auto& a : j.approaches) {
          const float yaw = a.yawDegrees * kDeg2Rad;
          const Vec3 heading(std::sin(yaw), 0, std::cos(yaw)), right(heading.z, 0, -heading.x);
          const Vec3 rel = p - Vec3(a.stopLine[0], a.stopLine[1], a.stopLine[2]);
          const float along = glm::dot(rel, heading);
          if (std::abs(glm::dot(rel, right)) > a.width / 2 || glm::dot(facing, heading) < 0.9f) continue;
          if (along > -26.0f && along < -13.0f) {
            ++approachSamples;
            slowedOnApproach += c->speedChangedInJunction;
            approachSpeed += w->speed;
            approachCruise += static_cast<float>(c->mySpeedSetAtStart);
          } else if (along > 2.0f && along < 8.0f) {
            ++crossingSamples;
            slowedInJunction += c->speedChangedInJunction;
            crossingSpeed += w->speed;
          }
        }
    }
  }
  ASSERT_GT(approachSamples, 50);
  ASSERT_GT(crossingSamples, 50);
  EXPECT_GT(slowedOnApproach, approachSamples * 9 / 10);
  EXPECT_LT(approachSpeed, approachCruise * 0.8f);
  EXPECT_EQ(slowedInJunction, 0);
  EXPECT_GT(crossingSpeed / crossingSamples, 1.5f * approachSpeed / approachSamples);
}

} // namespace

namespace {

// Scene 3 as a level loads it: on a device with less memory than the career traffic needs the
// population is gone and the signals stay; otherwise both run.
class CityTrafficSceneTest : public testing_support::GameplaySceneFixture,
                             public testing::WithParamInterface<std::pair<int, bool>> {
protected:
  ~CityTrafficSceneTest() override { Device::setSystemMemoryOverrideMB(std::nullopt); }
};

TEST_P(CityTrafficSceneTest, SmallDevicesKeepTheSignalsWithoutTheCars) {
  const auto [memoryMB, cars] = GetParam();
  Device::setSystemMemoryOverrideMB(memoryMB);
  play(1);
  seconds(1.0);
  const auto lanes = content::buildTrafficLanes(content::loadRoadNetwork(content::contentPath("world/roads.json")));
  EXPECT_EQ(findObjectsOfType<TrafficLightNetwork>().size(), lanes.junctions.size());
  EXPECT_EQ(static_cast<bool>(MyTrafficController::instance), cars);
  EXPECT_EQ(findObjectsOfType<CarAiController>().size(), cars ? static_cast<size_t>(scenes::kCityTrafficCars) : 0u);
  // The player's vehicle is on the layer the cars' rays look for.
  EXPECT_EQ(VehiclePhysics::playerVehicle()->gameObject().layer(),
            LayerMask::nameToLayer(CarAiController::kPlayerLayer));
}

INSTANTIATE_TEST_SUITE_P(Memory, CityTrafficSceneTest,
                         testing::Values(std::make_pair(2099, false), std::make_pair(2100, true),
                                         std::make_pair(4096, true)));

} // namespace
