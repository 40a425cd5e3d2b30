/*
 * Follows the player's vehicle through one strip of road and turns its position into entered,
 * inside and left calls for the derived zones. Each update samples the vehicle in the zone's own
 * frame, so those hooks work with distances along and across the strip. Enabling publishes the
 * advice and keeps its handle, and disabling withdraws it.
 */
#include "driving/rule_zones/rule_zone.h"

#include <cmath>

#include "driving/instructions_script.h"
#include "driving/light_controller.h"
#include "driving/traffic_rules_and_reward.h"
#include "platform/vehicle_physics.h"

void RuleZone::configure(RuleZoneAdvice advice) {
  advice_ = std::move(advice);
  // With no handle the advice is only stored, and onEnable publishes it later.
  if (handle_) RuleZoneAdvisors::update(handle_, publishedAdvice());
}

RuleZone::Place RuleZone::placeOf(const engine::Vec3& p) const {
  const float dx = p.x - advice_.entry.x, dz = p.z - advice_.entry.z;
  const engine::Vec3& d = advice_.direction;
  return {dx * d.x + dz * d.z, dx * d.z - dz * d.x};
}

bool RuleZone::covers(const Place& p) const {
  // The approach lengthens the strip at the entry end only: with approach 25 and length 10, along
  // runs from -25 to 10.
  return p.along >= -approach && p.along <= advice_.length && std::fabs(p.across) <= advice_.halfWidth;
}

TrafficRulesandReward* RuleZone::rules() {
  TrafficRulesandReward* r = TrafficRulesandReward::_instace.get();
  return r && r->isActiveAndEnabled() ? r : nullptr;
}

InstructionsScript* RuleZone::panel() { return InstructionsScript::_instance.get(); }

LightController* RuleZone::lights() {
  TrafficRulesandReward* r = rules();
  return r ? r->_instanceLightController.get() : nullptr;
}

void RuleZone::onEnable() { handle_ = RuleZoneAdvisors::add(publishedAdvice()); }

void RuleZone::onDisable() {
  RuleZoneAdvisors::remove(handle_);
  handle_ = 0;
  // A level that closes with the vehicle inside starts the next time from outside.
  inside_ = false;
}

void RuleZone::update() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v || !v->gameObject().activeInHierarchy()) {
    // The visit ends without a call to left, so losing the vehicle brings no verdict from there.
    inside_ = false;
    return;
  }
  Sample s;
  s.vehicle = v;
  s.place = placeOf(v->transform().position());
  s.speedKmh = v->speedKmh();
  const engine::Vec3 f = v->transform().forward();
  s.heading = f.x * advice_.direction.x + f.z * advice_.direction.z;
  s.reversing = v->direction() < 0;
  const bool in = covers(s.place);
  if (in && !inside_) {
    inside_ = true;
    entered(s);
  }
  // On the entry frame this runs straight after entered, with the same sample.
  if (in) inside(s, engine::Time::deltaTime());
  if (!in && inside_) {
    inside_ = false;
    left(s, s.place.along > advice_.length);
  }
  last_ = s;
}
