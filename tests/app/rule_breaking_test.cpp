// The rule-breaking test drive: each rule is broken where it comes up, and only until the
// scene's verdict says it was broken (a kept verdict of the same rule does not count).

#include <gtest/gtest.h>
#include <string>

#include "app/autopilot/rule_breaking.h"
#include "driving/traffic_rules_and_reward.h"

using autopilot::BreakableRule;
using autopilot::BreakOrders;
using autopilot::BreakSituation;
using autopilot::RuleBreaker;

namespace {

struct BreakCase {
  const char* name;
  BreakableRule rule;
  BreakSituation where; // where the rule comes up
  bool (*breaks)(const BreakOrders&);
  const char* verdict; // the panel's verdict that ends it; empty: the speed fine
};

BreakSituation situation(void (*fill)(BreakSituation&)) {
  BreakSituation s;
  fill(s);
  return s;
}

TEST(RuleBreaking, EachRuleIsBrokenWhereItComesUpUntilTheSceneSaysSo) {
  const BreakCase cases[] = {
      {"speeding", BreakableRule::Speeding, {}, [](const BreakOrders& o) { return o.extraKmh > 0; }, ""},
      {"red light", BreakableRule::RedLight, situation([](BreakSituation& s) { s.stopLine = 12.0f; }),
       [](const BreakOrders& o) { return o.runStopLine; }, "Red Light Crossed"},
      {"turn", BreakableRule::Indicator, situation([](BreakSituation& s) { s.turn = 1; }),
       [](const BreakOrders& o) { return o.noIndicator; }, "Right Indicator"},
      {"indicator zone", BreakableRule::Indicator, situation([](BreakSituation& s) { s.rules.indicate = -1; }),
       [](const BreakOrders& o) { return o.noIndicator; }, "Left Indicator"},
      {"double line", BreakableRule::DoubleLine, situation([](BreakSituation& s) { s.rules.inDoubleLine = true; }),
       [](const BreakOrders& o) { return o.shiftLeft >= RuleBreaker::kOverTheLine; }, "Double Line Crossed"},
      {"no stopping", BreakableRule::NoStopping, situation([](BreakSituation& s) { s.rules.inNoStopping = true; }),
       [](const BreakOrders& o) { return o.standStill; }, "No Stopping Region"},
      {"overtaking", BreakableRule::Overtaking, situation([](BreakSituation& s) {
         s.rules.inNoOvertaking = true;
         s.leadGap = 15.0f;
         s.leadSpeedKmh = 30.0f;
         s.leftOfLine = 3.0f;
       }),
       [](const BreakOrders& o) { return o.ignoreLead && o.shiftLeft > 0; }, "Overtaking Not Allowed"},
      {"tunnel", BreakableRule::Headlights, situation([](BreakSituation& s) { s.rules.headlights = true; }),
       [](const BreakOrders& o) { return o.lampsOff; }, "Please turn on the headlights of your vehicle"},
      {"train", BreakableRule::Crossing, situation([](BreakSituation& s) { s.rules.waitLine = 20.0f; }),
       [](const BreakOrders& o) { return o.runWaitLine; }, "Train Pass"},
      {"ship", BreakableRule::Crossing, situation([](BreakSituation& s) { s.rules.waitLine = 20.0f; }),
       [](const BreakOrders& o) { return o.runWaitLine; }, "Ship Pass"},
      {"car ahead", BreakableRule::AiCarHit, situation([](BreakSituation& s) { s.leadGap = 10.0f; }),
       [](const BreakOrders& o) { return o.ignoreLead && o.capKmh && *o.capKmh <= RuleBreaker::kTouchKmh; },
       TrafficRulesandReward::kAiCarHitRule},
  };
  for (const BreakCase& c : cases) {
    RuleBreaker breaker;
    EXPECT_TRUE(c.breaks(breaker.orders(c.where))) << c.name;
    const std::string verdict = c.verdict;
    if (!verdict.empty()) {
      breaker.verdict(verdict, true);
      EXPECT_TRUE(c.breaks(breaker.orders(c.where))) << c.name << ": a kept verdict does not end it";
      breaker.verdict(verdict, false);
    } else {
      BreakSituation fined = c.where;
      fined.speedFined = true;
      breaker.orders(fined);
    }
    EXPECT_TRUE(breaker.broken(c.rule)) << c.name;
    EXPECT_FALSE(c.breaks(breaker.orders(c.where))) << c.name << ": broken once is enough";
  }
}

TEST(RuleBreaking, NothingIsBrokenWhereNoRuleComesUpButSpeeding) {
  RuleBreaker breaker;
  const BreakOrders o = breaker.orders({});
  EXPECT_FALSE(o.runStopLine || o.runWaitLine || o.noIndicator || o.lampsOff || o.standStill || o.ignoreLead);
  EXPECT_EQ(o.shiftLeft, 0.0f);
  // Once it has touched a car, a car ahead outside a no-overtaking stretch is followed.
  BreakSituation behind;
  behind.leadGap = 10.0f;
  breaker.verdict(TrafficRulesandReward::kAiCarHitRule, false);
  EXPECT_FALSE(breaker.orders(behind).ignoreLead);
  EXPECT_FALSE(breaker.orders(behind).capKmh.has_value());
  // A car further off is not driven at.
  RuleBreaker fresh;
  behind.leadGap = RuleBreaker::kTouchRange + 5.0f;
  EXPECT_FALSE(fresh.orders(behind).ignoreLead);
  EXPECT_FALSE(RuleBreaker::ruleOf("Give Way Signal").has_value()) << "not a rule this drive sets out to break";
  // In a no-overtaking stretch it pulls out behind a moving car and passes once beside it; a
  // standing car (a queue) is not passed.
  BreakSituation pass;
  pass.rules.inNoOvertaking = true;
  pass.leadGap = 20.0f;
  pass.leadSpeedKmh = 30.0f;
  const BreakOrders out = breaker.orders(pass);
  EXPECT_GT(out.shiftLeft, 0.0f);
  EXPECT_FALSE(out.ignoreLead) << "still behind the car";
  // Out beside the car, which is then no longer ahead in the lane, it carries on past it; the
  // stretch's end ends the pass.
  BreakSituation beside = pass;
  beside.leadGap.reset();
  beside.leftOfLine = 3.0f;
  EXPECT_TRUE(breaker.orders(beside).ignoreLead);
  EXPECT_GT(breaker.orders(beside).shiftLeft, 0.0f);
  beside.rules.inNoOvertaking = false;
  EXPECT_EQ(breaker.orders(beside).shiftLeft, 0.0f);
  beside.rules.inNoOvertaking = true;
  EXPECT_EQ(breaker.orders(beside).shiftLeft, 0.0f) << "a new pass needs a car ahead";
  // A car in the other lane ahead leaves no room to pull out.
  BreakSituation blocked = pass;
  blocked.oncoming = true;
  EXPECT_EQ(breaker.orders(blocked).shiftLeft, 0.0f);
  pass.leadSpeedKmh = 0.0f;
  EXPECT_EQ(breaker.orders(pass).shiftLeft, 0.0f);
}

TEST(RuleBreaking, TheOneWayStreetsVerdictEndsTheWrongWayTrip) {
  RuleBreaker breaker;
  ASSERT_EQ(RuleBreaker::ruleOf("Wrong Way"), BreakableRule::WrongWay);
  breaker.verdict("Wrong Way", true);
  EXPECT_FALSE(breaker.broken(BreakableRule::WrongWay));
  breaker.verdict("Wrong Way", false);
  EXPECT_TRUE(breaker.broken(BreakableRule::WrongWay));
}

} // namespace
