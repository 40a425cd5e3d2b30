#pragma once
// What a rule zone asks of a driver who reads the road rather than the signs (the autopilot,
// and the test drive that breaks each rule once). Each zone publishes one entry while it is
// active and takes it back when it goes; a scene holds a few dozen zones, so a driver reads
// the whole short list.

#include <functional>
#include <vector>

#include "platform/engine.h"

enum class RuleZoneKind {
  GiveWay,
  NoEntry,
  DoubleLine,
  NoStopping,
  NoOvertaking,
  Headlights,
  Indicator,
  RailwayCrossing,
  ShipCrossing,
};

struct RuleZoneAdvice {
  RuleZoneKind kind = RuleZoneKind::GiveWay;
  engine::Vec3 entry{0, 0, 0};     // where the rule starts; the line to hold at for the waiting kinds
  engine::Vec3 direction{0, 0, 1}; // flat unit vector: the travel direction the rule applies to
  float length = 0;                // metres of road covered from the entry along the direction
  float halfWidth = 4;             // metres either side of the centre line through the entry
  int indicate = 0;                // -1 left, +1 right: the indicator to have on when entering
  bool headlights = false;         // lamps on while inside
  bool noStopping = false;         // keep moving while inside
  bool noOvertaking = false;       // stay behind the car ahead while inside
  bool keepRight = false;          // a double line: never cross it to the left
  bool forbidden = false;          // no entry in this direction at all
  // True while a driver must hold before the entry (a train or ship passing, traffic with the
  // right of way). Empty for zones that never hold.
  std::function<bool()> mustWait;
};

class RuleZoneAdvisors {
public:
  using Handle = unsigned;
  static Handle add(RuleZoneAdvice advice);
  static void remove(Handle handle);
  // Replaces an entry in place (a zone whose state changed); unknown handles are ignored.
  static void update(Handle handle, RuleZoneAdvice advice);
  struct Entry {
    Handle handle = 0;
    RuleZoneAdvice advice;
  };
  static const std::vector<Entry>& all();
  // True when a point lies inside the advice's strip (entry .. entry + length, ± halfWidth).
  static bool covers(const RuleZoneAdvice& advice, const engine::Vec3& point);
  static void clear(); // scene unload and tests
};
