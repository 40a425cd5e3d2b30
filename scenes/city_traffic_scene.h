#pragma once
// Scene 3: the city's traffic, added into the gameplay scene when the level asks for it. One
// WaypointPath per lane route, the career population over them and a signalised junction at
// each of the city's crossings.

#include <optional>
#include <string>
#include <vector>

#include "content/road_network.h"
#include "content/traffic_lanes.h"
#include "platform/engine.h"
#include "platform/paths.h"
#include "scenes/prefabs/signalised_junction.h"

class MyTrafficController;
class TrafficLightController;

namespace scenes {

// How many AI cars the career keeps on the city's roads (NoOfTrafficToGenerate): enough that
// every level meets some, few enough that the headless game stays far above its frame rate.
inline constexpr int kCityTrafficCars = 40;

struct CityTrafficSettings {
  int cars = kCityTrafficCars;
  std::vector<std::string> route;                // the level's route nodes: its roads get cars first
  std::optional<engine::Vec3> playerStart;       // kept clear of the first cars
  std::vector<engine::TemplateRef> carTemplates; // the population's car templates
  bool signals = true;
  std::vector<std::string> darkJunctions; // road node ids whose crossings are switched off
  // Zones that slow the cars on each junction's approach and speed them up before its line.
  bool speedZones = true;
};

struct CityTraffic {
  engine::Ref<engine::GameObject> root;
  std::vector<engine::Ref<platform::WaypointPath>> paths;  // in the order of the lanes' paths
  engine::Ref<MyTrafficController> controller;             // empty once it removed itself
  std::vector<SignalisedJunction> junctions;               // in the order of the lanes' junctions
  engine::Ref<TrafficLightController> lightController;     // switches crossings off by index
  std::vector<engine::Ref<engine::GameObject>> speedZones; // slow down on a junction's approach, speed up near its line
};

// Builds the traffic of a network's lanes under a new "CityTraffic" root.
CityTraffic buildCityTraffic(const content::TrafficLanes& lanes, const content::RoadNetwork& net,
                             const CityTrafficSettings& settings);

// The scene builder: the shipped network and the chosen level's route.
void buildCityTrafficScene();

} // namespace scenes
