#include "scenes/city_traffic_scene.h"

#include "content/json_reader.h"
#include "content/level_records.h"
#include "core/progress_manager.h"
#include "platform/physics.h"
#include "scenes/prefabs/signalised_junction.h"
#include "scenes/prefabs/traffic_car.h"
#include "scenes/prefabs/traffic_car_models.h"
#include "traffic/my_traffic_controller.h"
#include "traffic/traffic_layers.h"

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

} // namespace

CityTraffic buildCityTraffic(const content::TrafficLanes& lanes, const content::RoadNetwork& net,
                             const CityTrafficSettings& settings) {
  CityTraffic out;
  // The cars ride their paths and never rest on the ground: their zone triggers would only
  // test the road and terrain triangles every physics step.
  traffic::defineTrafficLayers();
  engine::Physics::ignoreLayerCollision(traffic::kTrafficCarLayer, 0);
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
    for (const content::SignalJunction& j : lanes.junctions)
      if (SignalisedJunction built = buildSignalisedJunction(signals.transform(), j); built.root)
        out.junctions.push_back(built.root);
  }
  if (settings.carTemplates.empty()) engine::Log::error("City traffic: no car templates, the roads stay empty");
  return out;
}

void buildCityTrafficScene() {
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const content::LevelList list = content::loadLevelList(content::contentPath("levels/levels.json"));
  CityTrafficSettings settings;
  const int level = ProgressManager::GetSelectedLevel();
  if (level >= 0 && level < static_cast<int>(list.levels.size()))
    settings.route = list.levels[static_cast<size_t>(level)].route;
  for (int i = 0; i < trafficCarModelCount(); ++i) settings.carTemplates.push_back(trafficCarTemplate(i));
  buildCityTraffic(content::buildTrafficLanes(net), net, settings);
}

} // namespace scenes
