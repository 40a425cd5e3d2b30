/*
 * Judges what the player's vehicle does in seven kinds of road stretch. In each, entered resets a
 * little state, inside (for some kinds also left) spots the moment the rule is kept or broken, and
 * the verdict goes to the rule bar and the instructions panel, each skipped when absent. A flag
 * then blocks repeats, either for the rest of the visit or until the vehicle does what re-arms it.
 * Where a fault raises indicator flags on the shared rules object, a named delayed call clears
 * them two seconds later, fetching that object again because it may be gone or disabled by then.
 */
#include "driving/rule_zones/rule_zone_kinds.h"

#include <algorithm>
#include <cmath>

#include "driving/instructions_script.h"
#include "driving/light_controller.h"
#include "driving/traffic_rules_and_reward.h"
#include "platform/vehicle_physics.h"
#include "traffic/car_ai_controller.h"

namespace {

constexpr float kReArmSeconds = 2.0f;
constexpr float kAlongTravel = 0.5f; // the vehicle's forward within 60 degrees of the direction

// +1 when the vehicle drives along the zone's direction, -1 against it.
float travelSign(float heading) { return heading >= 0 ? 1.0f : -1.0f; }

// Cars that have collided, are inactive or are about to be destroyed neither hold the right of way
// nor count as overtaken.
bool usable(const CarAiController* car) {
  return car && !car->isCollided && car->gameObject().activeInHierarchy() && !car->gameObject().destroyPending();
}

} // namespace

// Stops at the first AI car that passes every test: within watchRadius on the flat, heading across
// the line's direction, and not yet clear of the middle. The last test measures how far the car
// still has to go along its own heading, so 20 m short gives 20 and counts, while 7 m past gives
// -7 and is skipped.
bool GiveWayZone::rightOfWayTrafficNear() const {
  for (CarAiController* car : engine::findObjectsOfType<CarAiController>()) {
    if (!usable(car)) continue;
    const engine::Vec3 p = car->transform().position();
    if (std::hypot(p.x - watch.x, p.z - watch.z) > watchRadius) continue;
    // Only the crossing road has the right of way: cars on the give-way road itself (queued
    // behind, coming the other way, or leaving ahead) travel along the line's direction.
    const engine::Vec3 f = car->transform().forward();
    const engine::Vec3& d = advice().direction;
    if (std::fabs(f.x * d.x + f.z * d.z) >= kAlongTravel) continue;
    // A car that has crossed the middle of the junction is leaving it.
    if ((watch.x - p.x) * f.x + (watch.z - p.z) * f.z < -kClearedMetres) continue;
    return true;
  }
  return false;
}

RuleZoneAdvice GiveWayZone::publishedAdvice() const {
  RuleZoneAdvice a = advice();
  engine::Ref<GiveWayZone> self(const_cast<GiveWayZone&>(*this));
  // Whoever reads the advice runs this later, so the zone is reached through a Ref that is tested
  // on each call.
  a.mustWait = [self] { return self && self->rightOfWayTrafficNear(); };
  return a;
}

void GiveWayZone::entered(const Sample& s) {
  slowest_ = s.speedKmh;
  lastAlong_ = s.place.along;
  judged_ = s.place.along >= 0; // met past the line: nothing to judge this time
}

void GiveWayZone::inside(const Sample& s, float) {
  if (s.place.along < 0) {
    // Only speed before the line is recorded, so stopping beyond it does not count as having
    // waited.
    slowest_ = std::min(slowest_, s.speedKmh);
    if (judged_ && s.speedKmh < kNearStopKmh) judged_ = false; // backed up behind the line again
  }
  // A crossing is a change of sign between two frames: -0.4 then 0.3 counts. The stored position
  // is updated before the early return, so a crossing that is not judged, such as one in reverse,
  // is not seen again on the next frame.
  const bool crossed = lastAlong_ < 0 && s.place.along >= 0;
  lastAlong_ = s.place.along;
  if (!crossed || judged_ || s.reversing || s.heading < kAlongTravel) return;
  judged_ = true;
  const bool waited = slowest_ <= kNearStopKmh;
  // Traffic is looked for only when the vehicle did not nearly stop, since having waited is enough
  // by itself.
  const bool kept = waited || !rightOfWayTrafficNear();
  slowest_ = s.speedKmh;
  if (TrafficRulesandReward* r = rules()) r->progressionBarFill(kept ? r->stopValue : -r->stopValue);
  if (InstructionsScript* p = panel()) kept ? p->OnGiveWay() : p->OnUnfollowGiveWay();
}

void NoEntryZone::inside(const Sample& s, float) {
  // Creeping below 2 km/h or reversing leaves judged_ unset, so driving on properly later in the
  // same visit is still judged.
  if (judged_ || s.reversing || s.heading < kAlongTravel || s.speedKmh < NoStoppingZone::kStillKmh) return;
  judged_ = true;
  if (TrafficRulesandReward* r = rules()) {
    r->controlTrigger_WrongWayIndicate = true;
    r->WrongWay();
    invoke("ResetWrongWay", kReArmSeconds, [] {
      if (TrafficRulesandReward* again = rules()) again->controlTrigger_WrongWayIndicate = false;
    });
  }
  if (InstructionsScript* p = panel()) p->OnWrongWayFollowed();
}

// The sign turns the offset into the driver's own right: across -2 while driving against the
// direction gives 2. A vehicle that enters left of the line starts unarmed and is not fined until
// it has come over to its side and crossed again.
void DoubleLineZone::entered(const Sample& s) { armed_ = s.place.across * travelSign(s.heading) > 0; }

void DoubleLineZone::inside(const Sample& s, float) {
  const float side = s.place.across * travelSign(s.heading); // metres right of the line, for the driver
  if (!armed_) {
    // Re-arming takes more than 1 m on the right side, so wobbling over the line brings one fine
    // rather than a string of them.
    armed_ = side > kBackOnSideMetres;
    return;
  }
  if (side >= 0 || s.speedKmh < NoStoppingZone::kStillKmh) return;
  armed_ = false;
  if (TrafficRulesandReward* r = rules()) {
    r->controlTrigger_DoubleLineIndicate = true;
    r->progressionBarFill(-r->doubleLineCrossValue);
    invoke("ResetDoubleLine", kReArmSeconds, [] {
      if (TrafficRulesandReward* again = rules()) again->controlTrigger_DoubleLineIndicate = false;
    });
  }
  if (InstructionsScript* p = panel()) p->OnDoubleLineCross();
}

void NoStoppingZone::inside(const Sample& s, float dt) {
  if (s.speedKmh > kMovingKmh) {
    still_ = 0;
    armed_ = true;
    return;
  }
  // Speeds from 2 to 5 km/h clear the timer but do not re-arm. After a fine, rolling at 3 km/h and
  // stopping again costs nothing; going above 5 km/h first makes the next two-second stop count.
  still_ = s.speedKmh < kStillKmh ? still_ + dt : 0.0f;
  if (!armed_ || still_ < kStopSeconds) return;
  armed_ = false;
  if (TrafficRulesandReward* r = rules()) {
    r->isStop = r->controlTrigger_StopIndicate = true;
    r->progressionBarFill(-r->stopValue);
    invoke("ResetStopBool", kReArmSeconds, [] {
      if (TrafficRulesandReward* again = rules()) again->ResetStopBool();
    });
  }
  if (InstructionsScript* p = panel()) p->OnStoppingInNonStopArea();
}

void NoOvertakingZone::entered(const Sample& s) {
  judged_ = false;
  look(s);
}

// The AI cars ahead of the vehicle inside the stretch that travel its way.
void NoOvertakingZone::look(const Sample& s) {
  // Restarts the wait for the next search, because scanning all AI cars is done at intervals
  // rather than each frame.
  sinceLook_ = 0;
  ahead_.clear();
  const float sign = travelSign(s.heading);
  const engine::Vec3& d = advice().direction;
  for (CarAiController* car : engine::findObjectsOfType<CarAiController>()) {
    if (!usable(car)) continue;
    const Place at = placeOf(car->transform().position());
    if (at.along < 0 || at.along > advice().length || std::fabs(at.across) > advice().halfWidth) continue;
    const engine::Vec3 f = car->transform().forward();
    if ((f.x * d.x + f.z * d.z) * sign < kAlongTravel) continue;
    // The sign keeps this right in both directions of travel: driving against the direction at 30
    // with a car at 10 gives (10 - 30) * -1 = 20, so the car is ahead.
    if ((at.along - s.place.along) * sign > 0) ahead_.emplace_back(car);
  }
}

void NoOvertakingZone::inside(const Sample& s, float dt) {
  if (judged_) return;
  sinceLook_ += dt;
  const float sign = travelSign(s.heading);
  // The remembered cars are checked before the list is rebuilt. look keeps only cars still ahead,
  // so searching first would drop one that has just been passed.
  for (const auto& ref : ahead_) {
    const CarAiController* car = ref.get();
    if (!usable(car)) continue;
    const Place at = placeOf(car->transform().position());
    if (at.along < 0 || at.along > advice().length || std::fabs(at.across) > advice().halfWidth) continue;
    // The vehicle must be at least 2 m beyond the car: at 52 against 50 it counts, at 51 it does
    // not yet.
    if ((s.place.along - at.along) * sign < kPassedMetres) continue;
    judged_ = true;
    if (TrafficRulesandReward* r = rules()) {
      r->isOverTaking = r->controlTrigger_OverTaking = true;
      r->progressionBarFill(-r->overtakingValue);
      invoke("ResetOvertakingBool", kReArmSeconds, [] {
        if (TrafficRulesandReward* again = rules()) again->ResetOvertakingBool();
      });
    }
    if (InstructionsScript* p = panel()) p->OnOverTaking();
    return;
  }
  // Cars that came in ahead since (from a side street, or caught up with) count as well.
  if (sinceLook_ >= kLookSeconds) look(s);
}

void HeadlightsZone::entered(const Sample& s) {
  entryAlong_ = s.place.along;
  judged_ = red_ = false;
}

// Can run twice in a visit: once for the first verdict, and again from inside if that was green
// and the lights then go off. red_ prevents a third.
void HeadlightsZone::judge() {
  judged_ = true;
  const LightController* l = lights();
  // A missing light controller counts as lights off.
  const bool on = l && l->isLightOn;
  TrafficRulesandReward* r = rules();
  InstructionsScript* p = panel();
  if (on) {
    if (r) r->progressionBarFill(r->headlightsOn_Or_Off_Value);
    if (p) p->CompletedRules(p->spritesInstructions.Night, "Headlights On", p->headlightsScore);
    return;
  }
  red_ = true;
  if (r) {
    r->isHeadLights = r->controlTrigger_HeadLights = true;
    r->progressionBarFill(-r->headlightsOn_Or_Off_Value);
    invoke("ResetHeadLightBool", kReArmSeconds, [] {
      if (TrafficRulesandReward* again = rules()) again->ResetHeadLightBool();
    });
  }
  if (p) p->OnHeadLightsOn();
}

void HeadlightsZone::inside(const Sample& s, float) {
  if (!judged_) {
    // Half the length caps the distance for short stretches: 100 m is judged after 12 m, but 16 m
    // after 8 m. Measuring from where the vehicle entered makes this work from either end.
    if (std::fabs(s.place.along - entryAlong_) >= std::min(kJudgeMetres, advice().length * 0.5f)) judge();
    return;
  }
  const LightController* l = lights();
  if (!red_ && !(l && l->isLightOn)) judge(); // switched off inside: red, once per pass
}

void HeadlightsZone::left(const Sample&, bool) {
  // Leaving before the judging distance, for example over the side, still gets a verdict from the
  // lights as they are then.
  if (!judged_) judge();
}

bool IndicatorZone::indicating() const {
  const LightController* l = lights();
  // Only a negative value asks for the left indicator; zero is treated as right.
  return l && (advice().indicate < 0 ? l->isLeft : l->isRight);
}

void IndicatorZone::inside(const Sample& s, float) {
  // One frame with the right indicator on is enough, and switching it off afterwards does not undo
  // the verdict.
  if (judged_ || s.reversing || s.heading < kAlongTravel || !indicating()) return;
  judged_ = true;
  TrafficRulesandReward* r = rules();
  InstructionsScript* p = panel();
  const bool left = advice().indicate < 0;
  if (r) left ? r->LeftIndicatorComplete() : r->RightIndicatorComplete();
  if (p)
    p->CompletedRules(left ? p->spritesInstructions.LeftTurn : p->spritesInstructions.RightTurn,
                      left ? "Left Indicator" : "Right Indicator", left ? p->leftBlinkerScore : p->rightBlinkerScore);
}

void IndicatorZone::left(const Sample& s, bool throughEnd) {
  // Leaving sideways or back over the entry is not reaching the turn, so it passes without a
  // verdict.
  if (judged_ || !throughEnd || s.reversing || s.heading < kAlongTravel) return;
  judged_ = true;
  TrafficRulesandReward* r = rules();
  InstructionsScript* p = panel();
  const bool left = advice().indicate < 0;
  if (r) {
    // The indicator check runs as it does for a kept turn (its resets included); with the
    // indicator off it earns nothing, and the turn taken without it costs the turn's amount.
    left ? r->LeftIndicatorComplete() : r->RightIndicatorComplete();
    (left ? r->leftTurnOff : r->rightTurnOff) = true;
    r->updateWork();
  }
  if (p)
    p->FailedRules(left ? p->spritesInstructions.LeftTurn : p->spritesInstructions.RightTurn,
                   left ? "Left Indicator" : "Right Indicator", left ? p->leftBlinkerScore : p->rightBlinkerScore);
}
