#include "app/autopilot/slow_car_ahead.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/paths.h"
#include "platform/vehicle_physics.h"
#include "traffic/car_ai_controller.h"
#include "traffic/my_traffic_controller.h"

namespace autopilot {

namespace {
constexpr float kEarliestAlong = -20.0f; // metres before the stretch's start the car may begin
constexpr float kLatestAlong = 30.0f;    // and after it
constexpr float kSameWayCosine = 0.9f;
} // namespace

void SlowCar::update() {
  auto* ai = gameObject().getComponent<CarAiController>();
  auto* walker = gameObject().getComponent<platform::PathWalker>();
  // Its own speed is chosen at its start, which may come after this component's first frame.
  if (ai && ownSpeed_ <= 0) ownSpeed_ = ai->mySpeedSetAtStart;
  if (!woken_) {
    const engine::VehiclePhysics* bus = engine::VehiclePhysics::playerVehicle();
    woken_ = bus && engine::distance(bus->transform().position(), transform().position()) < kWakeMetres;
    if (walker) walker->speed = 0.0f;
    if (!woken_) return;
  }
  crawled_ += engine::Time::deltaTime();
  if (crawled_ >= kCrawlSeconds) {
    const int own = std::max(ownSpeed_, static_cast<int>(kCrawlMetresPerSecond));
    if (ai) ai->mySpeedSetAtStart = own;
    if (walker) walker->speed = static_cast<float>(own);
    engine::destroy(this);
    return;
  }
  // The car's own speed changes (junction zones, a clear road) return it to its cruising speed.
  if (ai && ownSpeed_ > 0) ai->mySpeedSetAtStart = static_cast<int>(std::lround(kCrawlMetresPerSecond));
  if (walker) walker->speed = kCrawlMetresPerSecond;
}

bool placeSlowCarAhead(const RuleZoneAdvice& stretch) {
  MyTrafficController* traffic = MyTrafficController::instance.get();
  if (!traffic) return false;
  const engine::Vec3& d = stretch.direction;
  int bestPath = -1, bestWaypoint = -1;
  float bestAlong = kLatestAlong;
  for (std::size_t i = 0; i < traffic->paths.size(); ++i) {
    const platform::WaypointPath* path = traffic->paths[i].get();
    if (!path) continue;
    for (int w = 0; w + 1 < path->count(); ++w) {
      const engine::Vec3 at = path->position(w);
      const float along = (at.x - stretch.entry.x) * d.x + (at.z - stretch.entry.z) * d.z;
      const float across = (at.x - stretch.entry.x) * d.z - (at.z - stretch.entry.z) * d.x;
      // The earliest start: the car crawls through as much of the stretch as it can.
      if (along < kEarliestAlong || along > bestAlong || std::fabs(across) > stretch.halfWidth) continue;
      engine::Vec3 step = path->position(w + 1) - at;
      step.y = 0.0f;
      if (glm::dot(engine::normalizedOrZero(step), d) < kSameWayCosine) continue;
      bestPath = static_cast<int>(i), bestWaypoint = w, bestAlong = along;
    }
  }
  if (bestPath < 0) return false;
  engine::Transform& cars = traffic->transform();
  const int before = cars.childCount();
  traffic->generateNewOneAfterReachingToEnd(bestPath);
  if (cars.childCount() <= before) return false;
  engine::GameObject& car = cars.child(cars.childCount() - 1)->gameObject();
  // Set before the car's first frame, where its walker jumps to the start waypoint.
  if (auto* walker = car.getComponent<platform::PathWalker>()) walker->startWaypoint = bestWaypoint;
  car.addComponent<SlowCar>();
  engine::Log::info("Rule-breaking drive: a slow car joins the traffic " + std::to_string(std::lround(bestAlong)) +
                    " m into the no-overtaking stretch");
  return true;
}

} // namespace autopilot
