/*
 * Measures the player against the crossing each frame and drives one closing from that. An
 * approach starts the cycle, the cycle's phase then decides the verdict, the traffic signals and
 * the barrier walls, and a verdict goes on to the rules bar and the instructions panel. At most
 * one verdict is given per closing, and the next closing clears it. While enabled, the zone also
 * publishes its stop rule for both driving directions.
 */
#include "driving/crossings/crossing_zone.h"

#include <cmath>
#include <string>

#include "driving/instructions_script.h"
#include "driving/traffic_rules_and_reward.h"
#include "platform/vehicle_physics.h"
#include "traffic/red_light_status.h"

using engine::Vec3;

namespace {
constexpr float kVerdictReArmSeconds = 2.0f;
// A bus put back stands with its centre this far behind its stop line.
constexpr float kPutBackBehindLine = 7.0f;
// The barrier's wall stands this far inside the stop line, under the boom, and does not close
// on a vehicle whose centre is nearer than half a bus length.
constexpr float kWallInsideLine = 0.6f;
constexpr float kWallClearance = 6.2f;
// Twice the share at which a bridge waits for a vehicle, so a deck held there (0.005) is below
// this (0.01) and counts as still down.
constexpr float kDeckStillDown = CrossingZone::kBridgeHoldAt * 2;
} // namespace

Vec3 CrossingZone::centre() const { return {record.position[0], record.position[1], record.position[2]}; }

Vec3 CrossingZone::roadDirection() const {
  const float yaw = record.roadYaw * engine::kDeg2Rad;
  return {std::sin(yaw), 0, std::cos(yaw)};
}

// Projects the offset on the road's direction and on its right-hand normal, ignoring height. With
// roadYaw 0, an offset of x 3, z -20 gives along -20 and across 3.
CrossingZone::Place CrossingZone::placeOf(const Vec3& world) const {
  const Vec3 d = world - centre();
  const Vec3 a = roadDirection();
  return {d.x * a.x + d.z * a.z, d.x * a.z - d.z * a.x};
}

bool CrossingZone::onCrossing(const Place& p) const {
  return std::fabs(p.along) < record.stopLine && std::fabs(p.across) <= record.roadHalfWidth + 1.0f;
}

bool CrossingZone::nearCrossing(const Place& p) const {
  return std::fabs(p.along) <= record.approach && std::fabs(p.across) <= record.roadHalfWidth + 2.0f;
}

// Forced, because trafficHeld_ already says false and the call would otherwise return before
// turning any signal green.
void CrossingZone::start() { holdTraffic(false, true); }

void CrossingZone::onEnable() {
  const RuleZoneKind kind =
      record.kind == content::CrossingKind::Railway ? RuleZoneKind::RailwayCrossing : RuleZoneKind::ShipCrossing;
  // One entry per driving direction, each beginning at the stop line its traffic meets first. With
  // stopLine 8 they start at -8 and +8 along the road and are 16 m long.
  for (int side = 0; side < 2; ++side) {
    const Vec3 dir = roadDirection() * (side == 0 ? 1.0f : -1.0f);
    RuleZoneAdvice a;
    a.kind = kind;
    a.entry = centre() - dir * record.stopLine;
    a.direction = dir;
    a.length = 2 * record.stopLine;
    a.halfWidth = record.roadHalfWidth;
    a.mustWait = [zone = engine::Ref<CrossingZone>(*this)] { return zone && zone->mustWait(); };
    advice_[side] = RuleZoneAdvisors::add(std::move(a));
  }
}

void CrossingZone::onDisable() {
  for (auto& h : advice_) {
    if (h) RuleZoneAdvisors::remove(h);
    h = 0;
  }
  // A disabled zone gets no update() to release the traffic, so the lines go green here.
  holdTraffic(false, true);
}

void CrossingZone::update() {
  engine::VehiclePhysics* player = engine::VehiclePhysics::playerVehicle();
  Place p;
  bool on = false, near = false;
  if (player) {
    p = placeOf(player->transform().position());
    on = onCrossing(p);
    near = nearCrossing(p);
    // Left alone while on the crossing, so putBackBeforeBarrier() still knows the side of entry.
    if (near && !on) cameFrom_ = p.along < 0 ? -1.0f : 1.0f;
  }
  const double now = engine::Time::time();
  // cycle.start() stands last because it acts: it must run only when the other conditions hold.
  if (near && !on && headingIn(*player, p) && now - lastStart_ >= record.repeatSeconds && cycle.start()) {
    lastStart_ = now;
    engine::Log::info("Crossing " + record.id + " closes at " + std::to_string(static_cast<int>(now)) + " s");
    metWhileClosed_ = false;
    verdict_ = Verdict::None;
  }
  cycle.advance(engine::Time::deltaTime(), on);
  // Takes last frame's flag, so it must come before the flag is updated; otherwise no entry would
  // ever be seen.
  if (player) judge(*player, p, wasOnCrossing_);
  wasOnCrossing_ = on;
  holdTraffic(cycle.mustWait());
  setWalls(cycle.phase() == CrossingPhase::Passing, player ? &p : nullptr);
}

bool CrossingZone::headingIn(const engine::VehiclePhysics& player, const Place& p) const {
  // A vehicle driving away from the crossing does not close it.
  const Vec3 f = player.transform().forward();
  const Vec3 a = roadDirection();
  return (f.x * a.x + f.z * a.z) * p.along < 0;
}

bool CrossingZone::deckGone() const {
  return record.kind == content::CrossingKind::Drawbridge && cycle.phase() == CrossingPhase::Passing &&
         cycle.passProgress() > kDeckStillDown;
}

void CrossingZone::judge(engine::VehiclePhysics& player, const Place& p, bool wasOnCrossing) {
  const bool on = onCrossing(p);
  if (cycle.mustWait() && nearCrossing(p) && !on) metWhileClosed_ = true;
  if (verdict_ == Verdict::None) {
    const bool entered = on && !wasOnCrossing;
    // A vehicle already between the lines when the lamps start may still drive off; it breaks the
    // rule only if it is there once the passage begins.
    if ((entered && cycle.mustWait()) || (on && cycle.phase() == CrossingPhase::Passing))
      give(false);
    else if (entered && metWhileClosed_)
      give(true);
  }
  // No deck under it: back on the road before the barrier, whatever it did.
  if (deckGone() && std::fabs(p.along) < gapHalfLength + 1.0f && std::fabs(p.across) <= record.roadHalfWidth + 1.0f) {
    if (verdict_ == Verdict::None) give(false);
    putBackBeforeBarrier(player, p);
  }
}

void CrossingZone::give(bool kept) {
  verdict_ = kept ? Verdict::Kept : Verdict::Broken;
  engine::Log::info("Crossing " + record.id +
                    (kept ? ": the player waited" : ": the player drove on while it was closed"));
  const bool railway = record.kind == content::CrossingKind::Railway;
  if (TrafficRulesandReward* rules = TrafficRulesandReward::_instace.get()) {
    const float amount = railway ? rules->trainPassedValue : rules->shipPassedValue;
    if (kept) {
      (railway ? rules->isTrain : rules->isShip) = true;
      (railway ? rules->controlTrigger_TrainPass : rules->controlTrigger_ShipPass) = true;
      // The bar takes the crossing's amount even when a turn verdict is still pending.
      if (rules->leftTurnOn || rules->leftTurnOff || rules->rightTurnOn || rules->rightTurnOff)
        rules->progressionBarFill(amount);
      else
        rules->updateWork();
      // The callback runs 2 s later, so it holds a Ref and checks it in case the object is gone by
      // then.
      engine::Ref<TrafficRulesandReward> ref(*rules);
      rules->invoke(railway ? "ResetTrainBool" : "ResetShipBool", kVerdictReArmSeconds, [ref, railway] {
        if (!ref) return;
        if (railway)
          ref->ResetTrainBool();
        else
          ref->ResetShipBool();
      });
    } else {
      rules->progressionBarFill(-amount);
    }
  }
  if (InstructionsScript* panel = InstructionsScript::_instance.get()) {
    if (railway && kept)
      panel->OnTrainPass();
    else if (railway)
      panel->FailedRules(panel->spritesInstructions.Railway, "Train Pass", panel->trainPassedScore);
    else if (kept)
      panel->OnShipPass();
    else
      panel->FailedRules(panel->spritesInstructions.DrawBridge, "Ship Pass", panel->shipPassedScore);
  }
}

void CrossingZone::putBackBeforeBarrier(engine::VehiclePhysics& player, const Place& p) {
  const Vec3 dir = roadDirection();
  const float side = cameFrom_;
  const Vec3 across{dir.z, 0, -dir.x};
  // With stopLine 8 and cameFrom_ -1 the bus lands at -15 along the road, facing the crossing and
  // keeping its sideways offset.
  const Vec3 at = centre() + dir * (side * (record.stopLine + kPutBackBehindLine)) + across * p.across;
  const Vec3 facing = dir * -side;
  player.moveTo(at + Vec3(0, 0.3f, 0), engine::lookRotation(facing));
  ++resets_;
  engine::Log::info("Crossing " + record.id + ": the player was put back before the barrier");
}

void CrossingZone::holdTraffic(bool hold, bool force) {
  if (hold == trafficHeld_ && !force) return;
  trafficHeld_ = hold;
  for (const auto& line : trafficHolds)
    if (line) {
      if (hold)
        line->enableRed();
      else
        line->enableGreen();
    }
}

void CrossingZone::setWalls(bool solid, const Place* player) {
  // A wall does not close on a vehicle standing in it; it closes once the vehicle is clear.
  const float wallAlong = record.stopLine - kWallInsideLine;
  // Only closing is delayed, and each later frame tries again. With stopLine 8 the walls are at
  // 7.4 m: a vehicle at 3 m is 4.4 m away and keeps both open, while one at 14 m is 6.6 m away and
  // does not.
  if (solid && !wallsSolid_ && player && std::fabs(std::fabs(player->along) - wallAlong) < kWallClearance &&
      std::fabs(player->across) <= record.roadHalfWidth + 1.0f)
    return;
  if (solid == wallsSolid_) return;
  wallsSolid_ = solid;
  for (const auto& wall : barrierWalls)
    if (wall) wall->setEnabled(solid);
}
