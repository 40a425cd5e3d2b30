// One frame of the career's waypoint traffic on the city's lane network, at 40, 200 and 1,000
// cars: every car senses ahead (the sensing grid), sets its speed, walks its path and, at a
// path's end, is replaced on the same path. Reported per car and frame: the whole frame, and
// the behaviours' share (sensing, speed, walking, route choice) apart from the physics step
// that carries the kinematic bodies.

#include <benchmark/benchmark.h>

#include "content/json_reader.h"
#include "content/road_network.h"
#include "content/traffic_lanes.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "scenes/city_traffic_scene.h"
#include "scenes/prefabs/traffic_car.h"
#include "scenes/prefabs/traffic_car_models.h"
#include "traffic/car_ai_controller.h"

namespace {

constexpr int kCareerScene = 2;

// A parked player's bus in the middle of the city, so every car runs its player checks.
void placePlayer(const engine::Vec3& at) {
  auto& g = engine::GameObject::create("PlayerBus");
  g.setTag("Player");
  g.transform().setPosition(at);
  auto& rb = g.addComponent<engine::Rigidbody>();
  rb.setKinematic(true);
  g.addComponent<engine::BoxCollider>(engine::Vec3(2.5f, 3.0f, 11.0f)).setCenter({0, 1.5f, 0});
  auto& v = g.addComponent<engine::VehiclePhysics>();
  engine::VehiclePhysics::registerPlayerVehicle(v);
}

void BM_TrafficFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  engine::Log::setPrinting(false);
  {
    engine::Engine game(engine::EngineConfig{});
    const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
    const content::TrafficLanes lanes = content::buildTrafficLanes(net);
    engine::Vec3 middle(0, 0, 0);
    for (const content::TrafficPath& p : lanes.paths)
      middle += engine::Vec3(p.points.front()[0], p.points.front()[1], p.points.front()[2]);
    if (!lanes.paths.empty()) middle /= static_cast<float>(lanes.paths.size());
    engine::SceneManager::registerScene(kCareerScene, "Gameplay", [&] {
      placePlayer(middle);
      scenes::CityTrafficSettings settings;
      settings.cars = cars;
      settings.signals = false;
      for (int i = 0; i < scenes::trafficCarModelCount(); ++i)
        settings.carTemplates.push_back(scenes::trafficCarTemplate(i));
      scenes::buildCityTraffic(lanes, net, settings);
    });
    engine::SceneManager::loadScene(kCareerScene);
    game.stepSeconds(2.0); // dealt, sensing on, moving
    double behaviours = 0, physics = 0, total = 0;
    for (auto _ : state) {
      game.runFrame();
      const engine::FrameTimes& t = game.lastFrameTimes();
      total += t.totalSeconds;
      behaviours += t.phaseSeconds[static_cast<size_t>(engine::FramePhase::Behaviours)] +
                    t.phaseSeconds[static_cast<size_t>(engine::FramePhase::Routines)] +
                    t.phaseSeconds[static_cast<size_t>(engine::FramePhase::Timers)];
      physics += t.phaseSeconds[static_cast<size_t>(engine::FramePhase::Physics)];
    }
    const double perCarFrame = 1e9 / (static_cast<double>(state.iterations()) * cars);
    state.counters["cars"] = static_cast<double>(engine::findObjectsOfType<CarAiController>().size());
    state.counters["ns_per_car_frame"] = total * perCarFrame;
    state.counters["logic_ns_per_car_frame"] = behaviours * perCarFrame;
    state.counters["physics_ns_per_car_frame"] = physics * perCarFrame;
    engine::VehiclePhysics::deregisterPlayerVehicle();
    game.shutdown();
  }
  engine::Resources::clear();
  engine::Log::setPrinting(true);
}
BENCHMARK(BM_TrafficFrame)->Arg(40)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
