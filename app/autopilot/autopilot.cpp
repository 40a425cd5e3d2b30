#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/autopilot/slow_car_ahead.h"
#include "driving/light_controller.h"
#include "platform/physics.h"
#include "platform/vehicle_physics.h"
#include "traffic/red_light_status.h"
#include "traffic/traffic_sensing.h"

namespace autopilot {

namespace {
constexpr float kLookAhead = 60.0f;     // metres the pilot watches ahead
constexpr float kLaneHalfWidth = 2.4f;  // a car nearer the vehicle's line than this is in its way
constexpr float kCarHalfLength = 2.3f;  // of an AI car
constexpr float kLeftTurnWait = 9.0f;   // metres before the corner of a left turn it waits
constexpr float kOncomingLane = 5.0f;   // metres left of its lane the oncoming lane runs
constexpr float kOncomingRange = 70.0f; // oncoming cars this far off still count
constexpr float kOncomingClose = 12.0f; // a standing oncoming car this near is about to come
constexpr float kTurningCosine = 0.9f;  // the nose more than about 25 degrees off its lane: a turn
constexpr float kCallCarBefore = 45.0f; // metres before a no-overtaking stretch its car to pass is called
} // namespace

void Autopilot::start() {
  pilot_ = std::make_unique<PursuitController>(route, settings);
  if (breakRulesOnce) {
    breaker_ = std::make_unique<RuleBreaker>();
    engine::Log::info("Autopilot breaks each traffic rule once where the level offers it");
  }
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
  // Standing at a crossing while a train passes is not being stuck.
  f.driving = engineRequested_ && !held_ && !waitingAtZone_;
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

TrafficView Autopilot::lookAtTraffic(engine::VehiclePhysics& v) {
  TrafficView view;
  if (measured_ != &v) {
    measured_ = &v;
    const auto* body = v.gameObject().getComponentInChildren<engine::BoxCollider>();
    halfLength_ = body ? body->size().z * 0.5f : 3.0f;
  }
  const engine::Vec3 p = v.transform().position();
  engine::Vec3 f = v.forward();
  f.y = 0.0f;
  f = engine::normalizedOrZero(f);
  auto& sensing = traffic::TrafficSensing::get();
  // The car ahead along the vehicle's heading, and along the lane towards where it goes next.
  auto lead = [&](const engine::Vec3& dir) {
    if (auto a = sensing.nearestAhead(p, dir, kLookAhead, kLaneHalfWidth, &v.gameObject())) {
      const float gap = a->distance - halfLength_ - kCarHalfLength;
      if (!view.leadGap || gap < *view.leadGap) {
        view.leadGap = gap;
        view.leadSpeedKmh = a->speed * 3.6f;
      }
    }
  };
  const auto& line = pilot_->line();
  bool turning = false;
  if (pilot_->progress() + 1 < line.size()) {
    engine::Vec3 toLane = line[pilot_->progress() + 1].position - p;
    toLane.y = 0.0f;
    if (engine::magnitude(toLane) > 8.0f) {
      const engine::Vec3 laneDir = engine::normalizedOrZero(toLane);
      lead(laneDir);
      // In a turn the nose sweeps across the other lanes of the junction: the cars waiting there
      // at their own lines are not in the way, only what lies along the lane it turns into.
      turning = glm::dot(laneDir, f) < kTurningCosine;
    }
  }
  if (!turning) lead(f);
  // The first stop line across its way that holds (in a turn the nose points at the lines of
  // the junction's other roads, which are not its own).
  static const unsigned lineMask = engine::LayerMask::bit(RedLightStatus::defineLayer());
  if (!turning)
    for (const engine::RaycastHit& hit :
         engine::Physics::raycastAll(p + engine::vec3::up, f, kLookAhead, lineMask, engine::TriggerHits::Collide)) {
      const RedLightStatus* line = hit.gameObject ? hit.gameObject->getComponent<RedLightStatus>() : nullptr;
      if (!line) continue;
      if (line->holding()) view.holdingLine = hit.distance - halfLength_;
      break;
    }
  // A left turn ahead: wait short of the junction while an oncoming car comes.
  if (auto turn = nextLeftTurn(line, pilot_->progress(), p, kLookAhead + kLeftTurnWait)) {
    view.leftTurnEdge = turn->distance - kLeftTurnWait - halfLength_;
    const engine::Vec3 left(-turn->headingIn.z, 0.0f, turn->headingIn.x);
    const engine::Vec3 watch = turn->corner - turn->headingIn * kLeftTurnWait + left * kOncomingLane;
    if (auto a = sensing.nearestAhead(watch, turn->headingIn, kOncomingRange, kLaneHalfWidth, &v.gameObject()))
      // A standing oncoming car may stand for the vehicle itself: only a moving one is waited for.
      view.oncomingTraffic = a->speed > 0.5f;
  }
  return view;
}

RuleView Autopilot::lookAtRules(engine::VehiclePhysics& v) const {
  const engine::Vec3 p = v.transform().position();
  RuleView rules = readZones(RuleZoneAdvisors::all(), p, v.forward(), this->rules);
  if (rules.indicate == 0) rules.indicate = turnToIndicate(pilot_->line(), pilot_->progress(), p, this->rules);
  return rules;
}

void Autopilot::holdForRules(const RuleView& rules, TrafficView& view) {
  auto holdAt = [&view](float fromFront) {
    if (!view.holdingLine || fromFront < *view.holdingLine) view.holdingLine = fromFront;
  };
  const bool waiting = rules.waitLine.has_value();
  if (waiting) holdAt(*rules.waitLine - halfLength_);
  // A car standing inside a no-stopping stretch ahead: wait before the stretch, not in it.
  if (rules.noStoppingAhead && view.leadGap && view.leadSpeedKmh < 8.0f &&
      *view.leadGap + halfLength_ > *rules.noStoppingAhead)
    holdAt(*rules.noStoppingAhead - halfLength_);
  if (waiting != waitingAtZone_) {
    waitingAtZone_ = waiting;
    engine::Log::debug(waiting ? "Autopilot holds at a line that asks it to wait" : "Autopilot may cross the line");
  }
}

BreakOrders Autopilot::breakRules(engine::VehiclePhysics& v, const RuleView& rules, const TrafficView& view) {
  if (!breaker_) return {};
  BreakSituation s;
  s.speedFined = speedFined && speedFined();
  s.stopLine = view.holdingLine;
  s.leadGap = view.leadGap;
  s.leadSpeedKmh = view.leadSpeedKmh;
  const float off = pilot_->offsetFromLine(v.transform().position());
  s.leftOfLine = std::isnan(off) ? 0.0f : -off;
  s.rules = rules;
  s.turn = rules.indicate;
  if (rules.inNoOvertaking) {
    const engine::Vec3 f = v.forward();
    const engine::Vec3 left(-f.z, 0.0f, f.x);
    s.oncoming = traffic::TrafficSensing::get()
                     .nearestAhead(v.transform().position() + engine::normalizedOrZero(left) * kOncomingLane, f,
                                   kOncomingRange, kLaneHalfWidth, &v.gameObject())
                     .has_value();
  }
  return breaker_->orders(s);
}

void Autopilot::startDetour(engine::VehiclePhysics& v) {
  if (!breaker_ || detour_ || detourTaken_ || breaker_->broken(BreakableRule::WrongWay)) return;
  auto path = wrongWayDetour(RuleZoneAdvisors::all(), pilot_->line(), pilot_->progress(), v.transform().position());
  if (!path) return;
  detourTaken_ = true;
  detour_ = std::make_unique<PursuitController>(std::move(*path), settings);
  engine::Log::info("Autopilot turns the wrong way into a one-way street");
}

DriveCommand Autopilot::driveDetour(engine::VehiclePhysics& v) {
  DriveCommand c = detour_->drive(v.transform().position(), v.forward(), v.speedKmh());
  if (breaker_->broken(BreakableRule::WrongWay) || c.arrived) {
    detour_.reset();
    engine::Log::info("Autopilot comes back out of the one-way street by the reset to the road");
    if (resetToRoad) resetToRoad();
    rejoinPending_ = true;
  }
  c.arrived = false;
  return c;
}

void Autopilot::callForCarToPass(const engine::VehiclePhysics& v) {
  if (!breaker_ || carToPassCalled_ || breaker_->broken(BreakableRule::Overtaking)) return;
  const engine::Vec3 p = v.transform().position();
  const engine::Vec3 f = v.forward();
  for (const RuleZoneAdvisors::Entry& e : RuleZoneAdvisors::all()) {
    const RuleZoneAdvice& a = e.advice;
    if (!a.noOvertaking || f.x * a.direction.x + f.z * a.direction.z < kTurningCosine) continue;
    const float along = (p.x - a.entry.x) * a.direction.x + (p.z - a.entry.z) * a.direction.z;
    const float across = (p.x - a.entry.x) * a.direction.z - (p.z - a.entry.z) * a.direction.x;
    if (along < -kCallCarBefore || along > -kCallCarBefore * 0.5f || std::fabs(across) > a.halfWidth) continue;
    carToPassCalled_ = true;
    if (!placeSlowCarAhead(a)) engine::Log::warning("Rule-breaking drive: no traffic path runs into the stretch");
    return;
  }
}

void Autopilot::ruleVerdict(const std::string& rule, bool kept) {
  if (breaker_) breaker_->verdict(rule, kept);
}

void Autopilot::keepLights(int indicate, bool headlights) {
  LightController* l = lights ? lights() : nullptr;
  if (!l) return;
  using S = LightController::IndState;
  // An indicator's own 5 s cancel may end it before the turn: it is given again.
  if (indicate < 0 && l->indicatorState != S::LeftInd)
    l->leftIndOn();
  else if (indicate > 0 && l->indicatorState != S::RightInd)
    l->rightIndOn();
  else if (indicate == 0 && (l->indicatorState == S::LeftInd || l->indicatorState == S::RightInd))
    l->DisableIndicators();
  if (indicate != indicating_) {
    indicating_ = indicate;
    engine::Log::debug(indicate < 0   ? "Autopilot indicates left"
                       : indicate > 0 ? "Autopilot indicates right"
                                      : "Autopilot's indicators off");
  }
  if (headlights != l->isLightOn) {
    l->frontLightsToggle();
    engine::Log::debug(headlights ? "Autopilot switches the headlights on" : "Autopilot switches the headlights off");
  }
}

void Autopilot::reportLane() const {
  char line[120];
  std::snprintf(line, sizeof line, "Autopilot kept its lane: at most %.1f m left and %.1f m right of its line",
                static_cast<double>(worstLeft_), static_cast<double>(worstRight_));
  engine::Log::info(line);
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
  TrafficView view = lookAtTraffic(*v);
  const RuleView ruleView = lookAtRules(*v);
  const BreakOrders breaking = breakRules(*v, ruleView, view);
  if (breaking.runStopLine) view.holdingLine.reset();
  if (breaking.ignoreLead) view.leadGap.reset();
  if (breaking.runWaitLine)
    waitingAtZone_ = false;
  else
    holdForRules(ruleView, view);
  float cap = trafficSpeedCap(view, v->speedKmh(), caution);
  // Under the limit the game judges, as well as the lane's own.
  if (postedLimit)
    if (const std::optional<float> limit = postedLimit())
      cap = std::min(cap, *limit - settings.limitMargin + breaking.extraKmh);
  if (breaking.standStill) cap = 0.0f;
  if (breaking.capKmh) cap = std::min(cap, *breaking.capKmh);
  pilot_->setLimitAllowance(breaking.extraKmh);
  const bool waiting = cap < 1.0f;
  if (waiting != waitingForTraffic_) {
    waitingForTraffic_ = waiting;
    if (waiting) {
      char line[160];
      std::snprintf(
          line, sizeof line, "Autopilot waits for the traffic: car ahead %.1f m, stop line %.1f m, left turn %.1f m%s",
          static_cast<double>(view.leadGap.value_or(-1.0f)), static_cast<double>(view.holdingLine.value_or(-1.0f)),
          static_cast<double>(view.leftTurnEdge.value_or(-1.0f)), view.oncomingTraffic ? " with oncoming cars" : "");
      engine::Log::debug(line);
    } else {
      engine::Log::debug("Autopilot moves on with the traffic");
    }
  }
  // Driven as if it stood further right, the vehicle keeps that far left of its line.
  const engine::Vec3 right(v->forward().z, 0.0f, -v->forward().x);
  const engine::Vec3 steered = t.position() + engine::normalizedOrZero(right) * breaking.shiftLeft;
  DriveCommand c = pilot_->drive(steered, v->forward(), v->speedKmh(), cap);
  startDetour(*v);
  callForCarToPass(*v);
  if (detour_) c = driveDetour(*v);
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
    reportLane();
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
  keepLights(c.arrived || breaking.noIndicator ? 0 : ruleView.indicate, ruleView.headlights && !breaking.lampsOff);
  v->setThrottleInput(c.throttle);
  v->setBrakeInput(c.brake);
  v->setSteerInput(c.steer);
  v->setHandbrakeInput(c.arrived && v->speedKmh() < 2.0f ? 1.0f : 0.0f);
}

} // namespace autopilot
