#include "scenes/city_traffic_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/json_reader.h"
#include "content/level_records.h"
#include "core/progress_manager.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/signalised_junction.h"
#include "scenes/prefabs/traffic_car.h"
#include "scenes/prefabs/traffic_car_models.h"
#include "traffic/my_traffic_controller.h"
#include "traffic/signal_ahead_mirror.h"
#include "traffic/traffic_layers.h"
#include "traffic/traffic_light_controller.h"
#include "traffic/traffic_light_system.h"
#include "traffic/traffic_spawn_clearance.h"
#include "traffic/traffic_unjam.h"

namespace scenes {

namespace {

engine::Ref<platform::WaypointPath> buildPath(engine::Transform& parent, const content::TrafficPath& lane) {
  engine::GameObject& obj = engine::GameObject::create(lane.id, &parent);
  for (size_t i = 0; i < lane.points.size(); ++i) {
    const auto& p = lane.points[i];
    engine::GameObject::create("Waypoint" + std::to_string(i), &obj.transform())
        .transform()
        .setPosition({p[0], p[1], p[2]});
  }
  auto& path = obj.addComponent<platform::WaypointPath>();
  path.collectChildren();
  return engine::Ref<platform::WaypointPath>(path);
}

// Cars ease off on the approach to a junction, so one that meets a red stops from a crawl rather
// than from its cruising speed, and pick up speed again just before the stop line, so a car
// let through at green is already gathering speed as it crosses (slowed all the way through, a
// car would outlast the crossing road's red). Zones lie across the inbound lanes only, on a
// layer of their own that only the AI cars meet.
constexpr int kZoneLayer = 14;
// Seconds a line waits after its green, so the crossing road's last cars clear the junction.
constexpr float kJunctionClearSeconds = 3.0f;
constexpr float kSlowBeforeLine = 30.0f;   // metres before the stop line
constexpr float kSpeedUpBeforeLine = 9.0f; // past every waiting queue's first car
constexpr float kZoneDepth = 2.0f;
constexpr float kZoneHeight = 3.0f;

engine::Ref<engine::GameObject> speedZone(engine::Transform& parent, const char* tag, const engine::Vec3& at, float yaw,
                                          float width) {
  engine::GameObject& g = engine::GameObject::create(tag, &parent);
  g.setTag(tag);
  g.setLayer(kZoneLayer);
  g.transform().setPosition(at);
  g.transform().setEulerAngles({0, yaw, 0});
  auto& box = g.addComponent<engine::BoxCollider>(engine::Vec3{width, kZoneHeight, kZoneDepth});
  box.setCenter({0, kZoneHeight / 2, 0});
  box.setTrigger(true);
  return engine::Ref<engine::GameObject>(g);
}

void placeSpeedZones(engine::Transform& parent, const content::SignalJunction& j, CityTraffic& out) {
  for (const content::SignalApproach& a : j.approaches) {
    const float yaw = a.yawDegrees * engine::kDeg2Rad;
    const engine::Vec3 heading{std::sin(yaw), 0, std::cos(yaw)};
    const engine::Vec3 line{a.stopLine[0], a.stopLine[1], a.stopLine[2]};
    out.speedZones.push_back(
        speedZone(parent, "SpeedDecreaser", line - heading * kSlowBeforeLine, a.yawDegrees, a.width));
    out.speedZones.push_back(
        speedZone(parent, "SpeedIncreaser", line - heading * kSpeedUpBeforeLine, a.yawDegrees, a.width));
  }
}

// Whether the player's vehicle stands in the junction's square (with a margin for a long
// vehicle whose middle is just outside it).
constexpr float kJunctionBusyHalfSize = 11.0f;
std::function<bool()> playerInJunction(const content::SignalJunction& j) {
  const float cx = j.center[0], cz = j.center[2];
  return [cx, cz] {
    const engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
    if (!v) return false;
    const engine::Vec3 p = v->transform().position();
    return std::fabs(p.x - cx) < kJunctionBusyHalfSize && std::fabs(p.z - cz) < kJunctionBusyHalfSize;
  };
}

// The level's dark junctions, by the crossings' indices (their order in the lanes).
void switchOffDarkJunctions(engine::GameObject& signals, const content::TrafficLanes& lanes,
                            const std::vector<std::string>& dark, CityTraffic& out) {
  auto& controller = signals.addComponent<TrafficLightController>();
  for (const SignalisedJunction& j : out.junctions) controller.allLights.push_back(j.network);
  out.lightController = controller;
  std::string indices;
  for (const std::string& node : dark) {
    const auto it = std::find_if(lanes.junctions.begin(), lanes.junctions.end(),
                                 [&](const content::SignalJunction& j) { return j.nodeId == node; });
    if (it == lanes.junctions.end() || out.junctions.size() != lanes.junctions.size()) {
      engine::Log::warning("City traffic: junction \"" + node + "\" has no signals to switch off");
      continue;
    }
    indices += (indices.empty() ? "" : ",") + std::to_string(it - lanes.junctions.begin());
  }
  if (!indices.empty()) controller.CloseLights(indices);
}

} // namespace

CityTraffic buildCityTraffic(const content::TrafficLanes& lanes, const content::RoadNetwork& net,
                             const CityTrafficSettings& settings) {
  CityTraffic out;
  // The cars ride their paths and never rest on the ground: their zone triggers would only
  // test the road and terrain triangles every physics step.
  traffic::defineTrafficLayers();
  engine::Physics::ignoreLayerCollision(traffic::kTrafficCarLayer, 0);
  engine::LayerMask::define(kZoneLayer, "TrafficZone");
  for (int other = 0; other < 32; ++other)
    if (other != traffic::kTrafficCarLayer) engine::Physics::ignoreLayerCollision(kZoneLayer, other);
  engine::GameObject& root = engine::GameObject::create("CityTraffic");
  out.root = root;
  engine::GameObject& pathsHolder = engine::GameObject::create("Paths", &root.transform());
  for (const content::TrafficPath& lane : lanes.paths) out.paths.push_back(buildPath(pathsHolder.transform(), lane));

  // The population deals its cars in the order given, the level's roads first.
  engine::GameObject& carsHolder = engine::GameObject::create("Traffic", &root.transform());
  auto& controller = carsHolder.addComponent<MyTrafficController>();
  controller.carAiPrefabs = settings.carTemplates;
  controller.NoOfTrafficToGenerate = settings.cars;
  for (int i : content::dealingOrder(lanes, net, settings.route))
    controller.paths.push_back(out.paths[static_cast<size_t>(i)]);
  out.controller = controller;

  if (settings.signals) {
    engine::GameObject& signals = engine::GameObject::create("Signals", &root.transform());
    // The HUD's signal mirror shows the head of the approach the player's vehicle drives up to.
    auto& ahead = signals.addComponent<SignalAheadMirror>();
    for (const content::SignalJunction& j : lanes.junctions)
      if (SignalisedJunction built = buildSignalisedJunction(signals.transform(), j); built.root) {
        for (std::size_t i = 0; i < built.approaches.size() && i < j.approaches.size(); ++i) {
          const SignalisedApproach& a = built.approaches[i];
          if (!a.head) continue;
          a.head->stopLineClearSeconds = kJunctionClearSeconds;
          a.head->junctionBusy = playerInJunction(j);
          const content::SignalApproach& where = j.approaches[i];
          const float yaw = where.yawDegrees * engine::kDeg2Rad;
          ahead.approaches.push_back({{where.stopLine[0], where.stopLine[1], where.stopLine[2]},
                                      {std::sin(yaw), 0, std::cos(yaw)},
                                      where.width / 2,
                                      a.head});
        }
        out.junctions.push_back(std::move(built));
      }
    switchOffDarkJunctions(signals, lanes, settings.darkJunctions, out);
  }
  if (settings.speedZones) {
    engine::GameObject& zones = engine::GameObject::create("SpeedZones", &root.transform());
    for (const content::SignalJunction& j : lanes.junctions) placeSpeedZones(zones.transform(), j, out);
  }
  // Cars that wait on each other for good are replaced.
  carsHolder.addComponent<TrafficUnjam>().controller = controller;
  // New cars start clear of the player's vehicle and of each other.
  auto& clearance = carsHolder.addComponent<TrafficSpawnClearance>();
  clearance.controller = controller;
  if (settings.playerStart)
    clearance.keepClear = *settings.playerStart;
  else
    clearance.radius = 0.0f;
  if (settings.carTemplates.empty()) engine::Log::error("City traffic: no car templates, the roads stay empty");
  return out;
}

void buildCityTrafficScene() {
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
  CityTrafficSettings settings;
  const int level = ProgressManager::GetSelectedLevel();
  if (level >= 0 && level < static_cast<int>(list.levels.size())) {
    const content::LevelRecord& record = list.levels[static_cast<size_t>(level)];
    settings.route = record.route;
    settings.darkJunctions = record.darkJunctions;
    const auto& p = record.instantiationPoint.position;
    settings.playerStart = engine::Vec3(p[0], p[1], p[2]);
  }
  for (int i = 0; i < trafficCarModelCount(); ++i) settings.carTemplates.push_back(trafficCarTemplate(i));
  buildCityTraffic(content::buildTrafficLanes(net), net, settings);
}

} // namespace scenes
