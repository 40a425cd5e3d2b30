#pragma once
// A test drive that breaks each traffic rule once where the level offers it, so that a test sees
// every fine given in the real scene: too fast until the speed check fines it, over a red stop
// line, into a turn without the indicator, over the double line, standing in a no-stopping
// stretch, past the car ahead where overtaking is forbidden, through a tunnel without lamps,
// over a crossing while it is closed, the wrong way into a one-way street, and into the back of
// a car at walking pace. A rule counts as broken once the scene's verdict says so;
// until then the drive tries again wherever the rule comes up. Only for tests (--dev).

#include <array>
#include <optional>
#include <string>

#include "app/autopilot/rule_keeping.h"

namespace autopilot {

enum class BreakableRule {
  Speeding,
  RedLight,
  Indicator,
  DoubleLine,
  NoStopping,
  Overtaking,
  Headlights,
  Crossing,
  WrongWay,
  AiCarHit
};
inline constexpr int kBreakableRules = 10;

// What the pilot sees this frame, before it decides how to break a rule.
struct BreakSituation {
  bool speedFined = false;       // the speed check has fined the vehicle
  std::optional<float> stopLine; // a stop line ahead that holds (metres from the front)
  std::optional<float> leadGap;  // the car ahead in the lane (metres from the front)
  float leadSpeedKmh = 0.0f;
  float leftOfLine = 0.0f; // metres the vehicle stands left of its lane\'s line
  RuleView rules;          // what the rule zones ask
  int turn = 0;            // the indicator the lane's next turn asks for
  bool oncoming = false;   // a car in the other lane ahead: no room to pull out
};

// How the pilot drives differently this frame.
struct BreakOrders {
  float extraKmh = 0.0f;    // over the posted and the lane's limits
  bool runStopLine = false; // drive over a stop line that holds
  bool runWaitLine = false; // drive on where a zone asks to wait
  bool noIndicator = false;
  bool lampsOff = false;
  bool standStill = false;     // brake to a stop and stand
  float shiftLeft = 0.0f;      // metres left of the lane's line
  bool ignoreLead = false;     // pass the car ahead rather than follow it
  std::optional<float> capKmh; // no faster than this (creeping up to touch the car ahead)
};

class RuleBreaker {
public:
  static constexpr float kExtraKmh = 25.0f;
  static constexpr float kOverTheLine = 4.0f;   // metres left: the bus's middle over the centre line
  static constexpr float kPassRange = 60.0f;    // a car ahead this near is passed
  static constexpr float kPassMovingKmh = 8.0f; // only a moving car: a standing one may be queueing
  static constexpr float kPassOutMetres = 2.5f; // this far out, the car ahead is no longer in the way
  static constexpr float kTouchRange = 25.0f;   // a car ahead this near is touched
  static constexpr float kTouchKmh = 7.0f;      // a bump, not a crash

  BreakOrders orders(const BreakSituation& s);
  // A verdict of the rules panel, as the scene gave it.
  void verdict(const std::string& rule, bool kept);
  bool broken(BreakableRule r) const { return broken_[static_cast<std::size_t>(r)]; }
  // The rule a verdict name belongs to, if it is one this drive breaks.
  static std::optional<BreakableRule> ruleOf(const std::string& verdictName);
  static const char* describe(BreakableRule r);

private:
  void mark(BreakableRule r);
  std::array<bool, kBreakableRules> broken_{};
  bool passing_ = false; // out in the other lane to pass the car ahead
};

} // namespace autopilot
