#include "app/autopilot/autopilot.h"

#include "platform/physics.h"
#include "platform/vehicle_physics.h"

namespace autopilot {

void Autopilot::start() { pilot_ = std::make_unique<PursuitController>(route, settings); }

void Autopilot::update() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v || !pilot_) return;
  waited_ += engine::Time::deltaTime();
  if (!engineRequested_ && waited_ >= engineDelay) {
    engineRequested_ = true;
    if (startEngine) startEngine();
  }
  const engine::Transform& t = v->transform();
  const DriveCommand c = pilot_->drive(t.position(), v->forward(), v->speedKmh());
  remaining_ = pilot_->remainingDistance(t.position());
  if (c.arrived && !arrived_) {
    arrived_ = true;
    engine::Log::info("Autopilot arrived at the end of the route");
  }
  // A bus stop (or any other part of the game) that takes the bus from the driver glides it
  // kinematically or switches its controls off: the pilot lets go until it gets the bus back.
  const engine::Rigidbody* body = v->rigidbody();
  const bool held = !v->canControl || (body && body->isKinematic());
  if (held != held_) {
    held_ = held;
    engine::Log::debug(held ? "Autopilot waits: the game has the bus" : "Autopilot drives on");
  }
  if (held) {
    v->setThrottleInput(0.0f);
    v->setBrakeInput(0.0f);
    v->setSteerInput(0.0f);
    v->setHandbrakeInput(0.0f);
    return;
  }
  v->setThrottleInput(c.throttle);
  v->setBrakeInput(c.brake);
  v->setSteerInput(c.steer);
  v->setHandbrakeInput(c.arrived && v->speedKmh() < 2.0f ? 1.0f : 0.0f);
}

} // namespace autopilot
