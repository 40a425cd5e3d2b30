#include "app/autopilot/rule_breaking.h"

#include "driving/traffic_rules_and_reward.h"
#include "platform/engine.h"

namespace autopilot {

std::optional<BreakableRule> RuleBreaker::ruleOf(const std::string& name) {
  if (name == "Red Light Crossed") return BreakableRule::RedLight;
  if (name == "Left Indicator" || name == "Right Indicator") return BreakableRule::Indicator;
  if (name == "Double Line Crossed") return BreakableRule::DoubleLine;
  if (name == "No Stopping Region") return BreakableRule::NoStopping;
  if (name == "Overtaking Not Allowed") return BreakableRule::Overtaking;
  if (name == "Please turn on the headlights of your vehicle") return BreakableRule::Headlights;
  if (name == "Train Pass" || name == "Ship Pass") return BreakableRule::Crossing;
  if (name == "Wrong Way") return BreakableRule::WrongWay;
  if (name == TrafficRulesandReward::kAiCarHitRule) return BreakableRule::AiCarHit;
  return std::nullopt;
}

const char* RuleBreaker::describe(BreakableRule r) {
  switch (r) {
  case BreakableRule::Speeding: return "speeding";
  case BreakableRule::RedLight: return "a red light";
  case BreakableRule::Indicator: return "a turn without the indicator";
  case BreakableRule::DoubleLine: return "the double line";
  case BreakableRule::NoStopping: return "stopping in a no-stopping stretch";
  case BreakableRule::Overtaking: return "overtaking";
  case BreakableRule::Headlights: return "no headlights";
  case BreakableRule::Crossing: return "a closed crossing";
  case BreakableRule::WrongWay: return "a one-way street";
  case BreakableRule::AiCarHit: return "a car by touching it";
  }
  return "a rule";
}

void RuleBreaker::mark(BreakableRule r) {
  if (broken(r)) return;
  broken_[static_cast<std::size_t>(r)] = true;
  engine::Log::info(std::string("Rule-breaking drive: broke ") + describe(r));
}

void RuleBreaker::verdict(const std::string& rule, bool kept) {
  if (kept) return;
  if (const auto r = ruleOf(rule)) mark(*r);
}

BreakOrders RuleBreaker::orders(const BreakSituation& s) {
  if (s.speedFined) mark(BreakableRule::Speeding);
  BreakOrders o;
  if (!broken(BreakableRule::Speeding)) o.extraKmh = kExtraKmh;
  if (!broken(BreakableRule::RedLight) && s.stopLine) o.runStopLine = true;
  if (!broken(BreakableRule::Crossing) && s.rules.waitLine) o.runWaitLine = true;
  if (!broken(BreakableRule::Indicator) && (s.turn != 0 || s.rules.indicate != 0)) o.noIndicator = true;
  if (!broken(BreakableRule::Headlights) && s.rules.headlights) o.lampsOff = true;
  if (!broken(BreakableRule::NoStopping) && s.rules.inNoStopping) o.standStill = true;
  if (!broken(BreakableRule::DoubleLine) && s.rules.inDoubleLine) o.shiftLeft = kOverTheLine;
  // Overtaking: out over the centre and past the car ahead while the stretch forbids it.
  // It follows the car until it is out beside it, then goes by as fast as it may.
  // Once out beside the car, the car is no longer ahead in its lane: the pass carries on
  // until the stretch ends or its verdict is in.
  passing_ = !broken(BreakableRule::Overtaking) && s.rules.inNoOvertaking && !s.oncoming &&
             (passing_ || (s.leadGap && *s.leadGap < kPassRange && s.leadSpeedKmh > kPassMovingKmh));
  if (passing_) {
    o.shiftLeft = kOverTheLine;
    o.ignoreLead = s.leftOfLine >= kPassOutMetres;
    o.extraKmh = kExtraKmh;
  } else if (!broken(BreakableRule::AiCarHit) && s.leadGap && *s.leadGap < kTouchRange) {
    // Up to the car ahead and into its back at walking pace.
    o.ignoreLead = true;
    o.capKmh = kTouchKmh;
  }
  return o;
}

} // namespace autopilot
