#pragma once
// One closing of a level crossing or a drawbridge, as time passes: the lamps flash alone, the
// barriers come down, the train or ship passes, the barriers go up. The passage waits while a
// vehicle is still on the crossing (the train holds at its signal, the deck does not lift under
// a bus) until `holdUntil` of it has gone by; after that nothing on the road can be under it.

#include "content/crossings.h"

enum class CrossingPhase { Open, Warning, Lowering, Passing, Raising };

class CrossingCycle {
public:
  explicit CrossingCycle(content::CrossingTimings timings = {}, float holdUntil = 0.0f)
      : timings_(timings), holdUntil_(holdUntil) {}

  // Starts a closing when open; a closing under way goes on as it is.
  bool start();
  // Advances by `dt` seconds; `occupied` says a vehicle stands between the stop lines.
  void advance(float dt, bool occupied);

  CrossingPhase phase() const { return phase_; }
  // A driver must hold at the stop line: from the first flash of the lamps until the barriers
  // are fully up again.
  bool mustWait() const { return phase_ != CrossingPhase::Open; }
  bool lampsFlashing() const { return mustWait(); }
  // 0 barriers up .. 1 barriers down.
  float barrierDown() const;
  // 0 .. 1 through the passage (0 before it, 1 after it).
  float passProgress() const;
  // True while the passage stands still because the crossing is occupied.
  bool held() const { return held_; }
  // Closings started so far (the train and ship alternate their direction by it).
  int closings() const { return closings_; }
  const content::CrossingTimings& timings() const { return timings_; }

private:
  float phaseSeconds(CrossingPhase p) const;
  content::CrossingTimings timings_;
  float holdUntil_ = 0;
  CrossingPhase phase_ = CrossingPhase::Open;
  float elapsed_ = 0; // seconds into the current phase
  bool held_ = false;
  int closings_ = 0;
};
