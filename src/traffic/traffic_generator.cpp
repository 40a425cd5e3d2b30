/*
 * Spreads the spawning of one request over time, trying a random waypoint on each path in turn.
 * createTraffic() checks the player, parent and car count once, then places cars one by one. For
 * each car it starts addEvent(), which hooks the path's last waypoint to the route follower so the
 * car can look for its next path.
 */
#include "traffic/traffic_generator.h"

#include <string>

#include "platform/vehicle_physics.h"
#include "traffic/car_ai_auto_get_next_path.h"
#include "traffic/car_ai_controller.h"

void TrafficGenerator::generate4CarAsTraffic() { startRoutine(createTraffic()); }

engine::Routine TrafficGenerator::createTraffic() {
  if (engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle()) Player = &v->gameObject();
  if (!Player) {
    engine::Log::error("TrafficGenerator on " + gameObject().name() + ": no player vehicle to keep the cars away from");
    co_return;
  }
  if (!CarsParent) {
    engine::Log::error("TrafficGenerator on " + gameObject().name() + " has no CarsParent");
    co_return;
  }
  // Exactly 15 cars still let a request through, and the count is not repeated, so 15 cars and
  // four paths can end at 19.
  if (CarsParent->childCount() > kMostCarsBeforeRequest) co_return;
  // Copied: the list may change while the routine waits between paths.
  const std::vector<engine::Ref<platform::WaypointPath>> paths = ItsPaths;
  bool first = true;
  for (const engine::Ref<platform::WaypointPath>& path : paths) {
    if (!first) co_await engine::waitSeconds(kSecondsBetweenPaths);
    first = false;
    // Tested again for each path because any of these objects may be destroyed during the wait.
    if (!path || !CarsParent || !Player) continue;
    // The upper bound is exclusive: 10 waypoints give a start from 0 to 6, leaving at least three
    // ahead.
    const int a = engine::Random::range(0, path->count() - 3);
    const engine::Vec3 at = path->position(a);
    // A start too close skips the path for this request; no other waypoint is tried.
    if (engine::distance(at, Player->transform().position()) <= kLeastDistanceFromPlayer) continue;
    if (Junction && engine::distance(at, Junction->transform().position()) <= kLeastDistanceFromJunction) continue;
    const int n = engine::Random::range(1, kCarTemplates + 1);
    const engine::TemplateRef tpl = engine::Resources::loadTemplate("VehiclePrefabs/veh" + std::to_string(n));
    if (!tpl) continue; // logged by the resources
    engine::GameObject& car = engine::instantiate(*tpl, CarsParent.get());
    if (auto* ai = car.getComponent<CarAiController>()) ai->player = Player;
    auto* walker = car.getComponent<platform::PathWalker>();
    if (!walker) continue;
    walker->setPath(path.get());
    walker->startWaypoint = a;
    startRoutine(addEvent(walker, car.getComponent<CarAiIAutoGetNextPath>()));
  }
}

engine::Routine TrafficGenerator::addEvent(engine::Ref<platform::PathWalker> walker,
                                           engine::Ref<CarAiIAutoGetNextPath> routeFollower) {
  co_await engine::nextFrame();
  if (!walker || !routeFollower) co_return;
  // The listener holds a reference it checks when fired, so a follower destroyed earlier is
  // ignored.
  walker->addWaypointListener(walker->waypointCount() - 1, [routeFollower] {
    if (CarAiIAutoGetNextPath* f = routeFollower.get()) f->startFindingNextPath();
  });
}
