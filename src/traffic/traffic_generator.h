#pragma once
// The endless drive's waypoint-path traffic of one road piece: each request (the player's
// look-ahead meeting the piece) puts at most one car on each of the piece's paths, far ahead of
// the player and clear of the piece's junction, unless the piece already holds enough cars.

#include <vector>

#include "platform/engine.h"
#include "platform/paths.h"

class CarAiIAutoGetNextPath;

class TrafficGenerator : public engine::Behaviour {
public:
  static constexpr int kMostCarsBeforeRequest = 15; // tested once per request
  static constexpr float kLeastDistanceFromPlayer = 180.0f;
  static constexpr float kLeastDistanceFromJunction = 50.0f;
  static constexpr float kSecondsBetweenPaths = 0.25f;
  static constexpr int kCarTemplates = 16; // "VehiclePrefabs/veh1" .. "veh16"

  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::GameObject> Junction; // optional
  engine::Ref<engine::Transform> CarsParent;
  std::vector<engine::Ref<platform::WaypointPath>> ItsPaths;
  engine::TemplateRef carAIPrefab; // kept for the road piece's authoring; cars come from the resources

  void generate4CarAsTraffic();

  engine::Routine createTraffic();
  engine::Routine addEvent(engine::Ref<platform::PathWalker> walker, engine::Ref<CarAiIAutoGetNextPath> routeFollower);
};
