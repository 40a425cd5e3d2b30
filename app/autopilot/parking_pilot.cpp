/*
 * Steers the player's vehicle onto a spot by measuring, each frame, its offset from an axis and
 * passing that to a stateless plan, which returns pedal, steering and gear wishes. The pilot's
 * update() has the engine started, follows the approach points with towardsApproach(), then takes
 * the spot's own axis, where it also times the standstill and backs off for another try. Both
 * stages go through ParkingPlan::controls(), so both must sign their offsets the same way.
 */
#include "app/autopilot/parking_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/time.h"
#include "platform/vehicle_physics.h"

namespace autopilot {

// Only the distance along the axis counts, so a vehicle can arrive beside the axis or askew; the
// retries in ParkingPilot::update() are there for that.
bool ParkingPlan::arrived(float along) const { return std::fabs(along) < stopMetres; }

ParkingControls ParkingPlan::controls(float along, float across, float heading, float speedKmh, bool reversing) const {
  ParkingControls c;
  if (arrived(along)) {
    c.handbrake = 1;
    return c;
  }
  const bool backwards = along < 0;
  const float distance = std::fabs(along);
  // Going forwards, a vehicle right of the axis turns left to come back; in reverse the tail
  // leads, so it turns the other way. The heading wanted is limited to a gentle angle.
  const float wanted = std::clamp(lateralGain * across, -20.0f, 20.0f) * (backwards ? 1.0f : -1.0f);
  // With the default gains, a vehicle going forwards 1 m right of the axis and parallel to it
  // wants -8 degrees, so steer is 0.06 * -8 = -0.48, to the left. The heading limit is reached 2.5
  // m off the axis.
  float steer = std::clamp(headingGain * (wanted - heading), -1.0f, 1.0f);
  if (backwards) steer = -steer;
  c.steer = steer;
  const float target = distance < creepMetres ? creepKmh : cruiseKmh;
  c.reverseGear = backwards;
  if (backwards != reversing) {
    // Stop first, then move the lever.
    c.handbrake = 1;
    c.shiftNow = speedKmh < 0.5f;
    return c;
  }
  // Far below the speed wanted (a ramp), the pedal goes further down.
  c.throttle = speedKmh < target ? std::clamp(0.25f + (target - speedKmh) * 0.15f, 0.0f, 1.0f) : 0.0f;
  // Up to 2 km/h over the target neither throttle nor handbrake acts, which keeps the two from
  // alternating. When creeping at 2.5 km/h, the half handbrake comes in above 4.5.
  if (speedKmh > target + 2.0f) c.handbrake = 0.5f;
  return c;
}

ParkingControls ParkingPilot::towardsApproach(engine::VehiclePhysics& v, const engine::Vec3& from,
                                              const engine::Vec3& to) {
  const engine::Vec3 leg{to.x - from.x, 0, to.z - from.z};
  const float legYaw = std::atan2(leg.x, leg.z) * engine::kRad2Deg;
  const engine::Vec3 right = engine::quatFromEuler({0, legYaw, 0}) * engine::vec3::right;
  const engine::Vec3 off = v.transform().position() - to;
  // The point `to` lies on the leg's line, so the sideways offset from it equals the offset from
  // the whole line, positive on the right as the plan expects.
  const float across = glm::dot(glm::vec3(off.x, 0, off.z), right);
  const float heading = engine::deltaAngle(legYaw, v.transform().eulerAngles().y);
  // Far from the spot: the plan cruises; the along distance only sets the speed.
  ParkingControls c = plan.controls(plan.creepMetres + 10.0f, across, heading, v.speedKmh(), v.gearbox.gear() < 0);
  return c;
}

void ParkingPilot::update() {
  clock_ += engine::Time::deltaTime();
  if (!engineRequested_ && clock_ >= engineDelay) {
    engineRequested_ = true;
    if (startEngine) startEngine();
  }
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v || gaveUp_) return;
  // Tested before the engine check, so a vehicle whose engine never runs is given up too. The
  // clock includes the engine delay.
  if (clock_ > timeLimit) {
    gaveUp_ = true;
    v->setThrottleInput(0);
    v->setBrakeInput(0);
    v->setHandbrakeInput(1);
    if (onGiveUp) onGiveUp("the vehicle did not reach the parking spot in time");
    return;
  }
  if (!v->engineRunning() || !v->canControl) return;
  if (parkedByGame && parkedByGame()) {
    v->setThrottleInput(0);
    v->setBrakeInput(0);
    v->setSteerInput(0);
    v->setHandbrakeInput(1);
    return;
  }
  const engine::Transform& t = v->transform();
  const float vehicleYaw = t.eulerAngles().y;
  const bool reversing = v->gearbox.gear() < 0;
  if (!segmentStarted_) {
    segmentStarted_ = true;
    segmentStart_ = t.position();
  }
  // The approach points first, forwards along each leg.
  while (nextPoint_ < approach.size()) {
    const engine::Vec3 d = approach[nextPoint_] - t.position();
    if (std::sqrt(d.x * d.x + d.z * d.z) > passMetres) break;
    // The passed point starts the next leg, so the vehicle is held to the line between the points.
    // Several close points can be passed in one frame.
    segmentStart_ = approach[nextPoint_++];
  }
  if (nextPoint_ < approach.size()) {
    const ParkingControls c = towardsApproach(*v, segmentStart_, approach[nextPoint_]);
    v->setThrottleInput(c.throttle);
    v->setBrakeInput(c.brake);
    v->setSteerInput(c.steer);
    v->setHandbrakeInput(c.handbrake);
    return;
  }
  // Then along the spot's axis in the direction the vehicle faces.
  const bool facesSpot = std::fabs(engine::deltaAngle(spotYaw, vehicleYaw)) < 90.0f;
  // Turning the axis round for a vehicle that faces away keeps the heading error small: with
  // spotYaw 0 and the vehicle at 170, the axis is 180 and the heading -10.
  const float axisYaw = facesSpot ? spotYaw : spotYaw + 180.0f;
  const engine::Vec3 forward = engine::quatFromEuler({0, axisYaw, 0}) * engine::vec3::forward;
  const engine::Vec3 right = engine::quatFromEuler({0, axisYaw, 0}) * engine::vec3::right;
  // Backing off for another try aims at a point out along the axis, in front of the spot.
  const engine::Vec3 target = backingOff_ ? spotPosition - forward * retryMetres : spotPosition;
  // With the default 4 m, backing off from the spot's centre gives along = -4, which the plan
  // answers with reverse. Once that point is reached the flag clears, along becomes about +4, and
  // the vehicle comes in forwards.
  const engine::Vec3 toSpot = target - t.position();
  const float along = glm::dot(glm::vec3(toSpot.x, 0, toSpot.z), forward);
  const float across = -glm::dot(glm::vec3(toSpot.x, 0, toSpot.z), right);
  const float heading = engine::deltaAngle(axisYaw, vehicleYaw);
  const ParkingControls c = plan.controls(along, across, heading, v->speedKmh(), reversing);
  if (plan.arrived(along) && !backingOff_) {
    if (!parked_) engine::Log::info("Autoplay: parked on the spot");
    parked_ = true;
    standing_ += engine::Time::deltaTime();
    if (standing_ > retryAfterSeconds && retried_ < retries) {
      ++retried_;
      backingOff_ = true;
      standing_ = 0;
      engine::Log::info("Autoplay: not lined up on the spot, backing off for another try");
    }
  } else if (plan.arrived(along) && backingOff_) {
    backingOff_ = false;
  } else {
    standing_ = 0;
  }
  if (c.shiftNow) {
    if (selectReverse)
      selectReverse(c.reverseGear);
    else
      v->engageDashboardGear(c.reverseGear ? 2 : 0);
  }
  v->setThrottleInput(c.throttle);
  v->setBrakeInput(c.brake);
  v->setSteerInput(c.steer);
  v->setHandbrakeInput(c.handbrake);
  traceTimer_ += engine::Time::deltaTime();
  if (traceTimer_ > 1.0f) {
    traceTimer_ = 0;
    char line[200];
    std::snprintf(line, sizeof line, "Parking pilot: %.1f m along, %.2f m across, heading %.1f, %.1f km/h, gear %d",
                  static_cast<double>(along), static_cast<double>(across), static_cast<double>(heading),
                  static_cast<double>(v->speedKmh()), v->gearbox.gear());
    engine::Log::debug(line);
  }
}

} // namespace autopilot
