#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/physics.h"
#include "platform/vehicle_physics.h"

namespace autopilot {

void Autopilot::start() {
  pilot_ = std::make_unique<PursuitController>(route, settings);
  watchdog_ = std::make_unique<ProgressWatchdog>(watchdog);
}

void Autopilot::release(engine::VehiclePhysics& v, float brake) {
  v.setThrottleInput(0.0f);
  v.setBrakeInput(brake);
  v.setSteerInput(0.0f);
  v.setHandbrakeInput(0.0f);
}

bool Autopilot::keepsGoing(engine::VehiclePhysics& v, bool arrived) {
  WatchdogFrame f;
  f.dt = engine::Time::deltaTime();
  f.remaining = remaining_;
  f.uprightness = glm::dot(v.transform().up(), engine::vec3::up);
  f.driving = engineRequested_ && !held_;
  f.held = held_;
  f.arrived = arrived;
  switch (watchdog_->update(f)) {
  case WatchdogVerdict::Carry: return true;
  case WatchdogVerdict::Reset:
    engine::Log::info("Autopilot resets the vehicle onto the road: " + watchdog_->reason());
    if (resetToRoad) resetToRoad();
    rejoinPending_ = true; // once the game hands the vehicle back where it put it
    return true;
  case WatchdogVerdict::GiveUp:
    gaveUp_ = true;
    engine::Log::warning("Autopilot gives up: " + watchdog_->reason());
    if (onGiveUp) onGiveUp(watchdog_->reason());
    return false;
  }
  return true;
}

void Autopilot::trackLane(engine::VehiclePhysics& v) {
  const float off = pilot_->offsetFromLine(v.transform().position());
  if (std::isnan(off)) return;
  worstRight_ = std::max(worstRight_, off);
  worstLeft_ = std::max(worstLeft_, -off);
  if (std::max(worstLeft_, worstRight_) < loggedWorst_ + 0.2f) return;
  loggedWorst_ = std::max(worstLeft_, worstRight_);
  const engine::Vec3 p = v.transform().position();
  char line[120];
  std::snprintf(line, sizeof line, "Autopilot off its line by %.1f m at (%.0f, %.0f), %.0f km/h",
                static_cast<double>(off), static_cast<double>(p.x), static_cast<double>(p.z),
                static_cast<double>(v.speedKmh()));
  engine::Log::debug(line);
}

void Autopilot::update() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v || !pilot_) return;
  if (gaveUp_) {
    release(*v, 1.0f);
    return;
  }
  waited_ += engine::Time::deltaTime();
  if (!engineRequested_ && waited_ >= engineDelay) {
    engineRequested_ = true;
    if (startEngine) startEngine();
  }
  const engine::Transform& t = v->transform();
  const DriveCommand c = pilot_->drive(t.position(), v->forward(), v->speedKmh());
  remaining_ = pilot_->remainingDistance(t.position());
  traceTimer_ += engine::Time::deltaTime();
  if (traceTimer_ >= 5.0f) {
    traceTimer_ = 0.0f;
    const engine::Vec3 p = t.position();
    char line[200];
    std::snprintf(
        line, sizeof line,
        "Autopilot at (%.1f, %.1f, %.1f), %.0f km/h, %.0f m to go, up %.2f, throttle %.2f brake %.2f steer %.2f",
        static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
        static_cast<double>(v->speedKmh()), static_cast<double>(remaining_),
        static_cast<double>(glm::dot(t.up(), engine::vec3::up)), static_cast<double>(c.throttle),
        static_cast<double>(c.brake), static_cast<double>(c.steer));
    engine::Log::debug(line);
  }
  if (c.arrived && !arrived_) {
    arrived_ = true;
    engine::Log::info("Autopilot arrived at the end of the route");
    char line[120];
    std::snprintf(line, sizeof line, "Autopilot kept its lane: at most %.1f m left and %.1f m right of its line",
                  static_cast<double>(worstLeft_), static_cast<double>(worstRight_));
    engine::Log::info(line);
  }
  // A bus stop (or any other part of the game) that takes the bus from the driver glides it
  // kinematically or switches its controls off: the pilot lets go until it gets the bus back.
  const engine::Rigidbody* body = v->rigidbody();
  const bool held = !v->canControl || (body && body->isKinematic());
  if (held != held_) {
    held_ = held;
    engine::Log::debug(held ? "Autopilot waits: the game has the bus" : "Autopilot drives on");
    if (!held && rejoinPending_) {
      rejoinPending_ = false;
      pilot_->rejoin(t.position());
    }
  }
  if (!keepsGoing(*v, c.arrived)) {
    release(*v, 1.0f);
    return;
  }
  if (held) {
    if (whileHeld) whileHeld();
    release(*v, 0.0f);
    return;
  }
  if (v->engineRunning() && !c.arrived) trackLane(*v);
  v->setThrottleInput(c.throttle);
  v->setBrakeInput(c.brake);
  v->setSteerInput(c.steer);
  v->setHandbrakeInput(c.arrived && v->speedKmh() < 2.0f ? 1.0f : 0.0f);
}

} // namespace autopilot
