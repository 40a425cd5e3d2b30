/*
 * Drives a bus with the autopilot through a running engine, in two settings. The first test
 * registers a small scene of its own, with just the world, the bus and the pilot, and checks
 * arrival and speed. The second loads the registered gameplay scene and checks that a pause holds
 * the bus. Both hand the pilot the lane points of a level's route and a callback that starts the
 * engine.
 */
#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/route_path.h"
#include "core/mts.h"
#include "platform/vehicle_physics.h"
#include "scenes/world_builder.h"
#include "support/engine_test.h"

using namespace engine;

namespace {

class AutopilotDriveTest : public testing_support::EngineTest {};

// A real bus on the real roads: the first career level driven to its end.
TEST_F(AutopilotDriveTest, DrivesTheFirstCareerRouteOnTheRealRoads) {
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  const content::LevelRecord& level = list.levels.at(1);
  std::vector<autopilot::PathPoint> route;
  for (const auto& p : content::routeLane(net, level.route))
    route.push_back({Vec3(p.position[0], p.position[1], p.position[2]), static_cast<float>(p.speedLimit)});

  // The builder captures net, level and route by reference, so the scene has to be loaded while
  // these locals are alive.
  SceneManager::registerScene(2, "Gameplay", [&] {
    scenes::buildWorld(net);
    const auto& s = level.instantiationPoint;
    VehiclePhysics::spawnPlayerVehicle(*vehicleTemplate(VehicleKind::Bus),
                                       Vec3(s.position[0], s.position[1] + 0.5f, s.position[2]),
                                       quatFromEuler({0, s.yaw, 0}));
    auto& pilot = GameObject::create("Autopilot").addComponent<autopilot::Autopilot>();
    pilot.route = route;
    pilot.startEngine = [] {
      if (auto* v = VehiclePhysics::playerVehicle()) v->startEngine();
    };
  });
  SceneManager::loadScene(2);
  auto* pilot = findObjectOfType<autopilot::Autopilot>();
  ASSERT_NE(pilot, nullptr);
  float fastest = 0;
  // At most 10,800 frames. Arrival alone does not end the loop: the bus must also have slowed
  // below 1 km/h, so the end position is taken from a nearly standing bus.
  for (int i = 0; i < 60 * 180 && !(pilot->arrived() && VehiclePhysics::playerVehicle()->speedKmh() < 1); ++i) {
    frames(1);
    fastest = std::max(fastest, VehiclePhysics::playerVehicle()->speedKmh());
  }
  EXPECT_TRUE(pilot->arrived()) << "after " << Time::time() << " s";
  EXPECT_GT(fastest, 20.0f) << "it really drove";
  // The extra 2 km/h leaves room for a slight overshoot of 40.
  EXPECT_LT(fastest, 40.0f + 2.0f) << "under the city limit";
  const auto& d = level.destinationPoint.position;
  const Vec3 end = VehiclePhysics::playerVehicle()->transform().position();
  // Measured on the ground plane, so a height difference does not count.
  EXPECT_LT(std::hypot(end.x - d[0], end.z - d[2]), 12.0f);
}

} // namespace

#include "core/game_controller_script.h"
#include "core/progress_manager.h"
#include "platform/preference_store.h"
#include "scenes/gameplay_scene.h"
#include "scenes/scene_registry.h"

namespace {

class AutoplaySceneTest : public testing_support::EngineTest {
protected:
  AutoplaySceneTest() { platform::PreferenceStore::install(&store); }
  // The store belongs to this class and would be destroyed before the base fixture's engine.
  // Resetting the engine first, then uninstalling the store, keeps anything that shuts down with
  // the engine from reaching a dead store.
  ~AutoplaySceneTest() override {
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
  }
  platform::PreferenceStore store; // in memory
};

// In the real gameplay scene, paused, the autopilot gets nowhere; unpaused it drives on.
TEST_F(AutoplaySceneTest, APausedRunMakesNoProgress) {
  scenes::registerAllScenes();
  ProgressManager::SetSelectedLevel(0);
  SceneManager::loadScene(MTS::GAMESCENE_INDEX);
  const auto net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  auto& pilot = GameObject::create("Autopilot").addComponent<autopilot::Autopilot>();
  for (const auto& p : content::routeLane(net, list.levels[0].route))
    pilot.route.push_back({Vec3(p.position[0], p.position[1], p.position[2]), static_cast<float>(p.speedLimit)});
  pilot.startEngine = [] { GameControllerScript::instance->StartEngineNow(); };
  seconds(1);
  VehiclePhysics* bus = VehiclePhysics::playerVehicle();
  ASSERT_NE(bus, nullptr);
  // Both distance checks below measure from this point, so the 30 m after the pause cannot include
  // ground covered in the first second.
  const Vec3 start = bus->transform().position();
  GameControllerScript::instance->pauseGame();
  seconds(20);
  EXPECT_LT(distance(bus->transform().position(), start), 0.05f);
  EXPECT_FALSE(bus->engineRunning());
  // Ends the pause; the same 20 s that gave under 5 cm must now give over 30 m.
  GameControllerScript::instance->pauseElements(2);
  seconds(20);
  EXPECT_TRUE(bus->engineRunning());
  EXPECT_GT(distance(bus->transform().position(), start), 30.0f);
}

} // namespace
