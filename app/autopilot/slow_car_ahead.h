#pragma once
// For the rule-breaking drive: the city's traffic rarely leaves a car the bus can catch inside a
// no-overtaking stretch, so the drive asks the traffic population for one more car on its own
// lane at the stretch's start and keeps that car slow until the bus has passed it. The
// stretch's own verdict still decides whether it was overtaking.

#include "driving/rule_zone_advice.h"
#include "platform/engine.h"

namespace autopilot {

// Holds one car of the population still until the bus comes near (the bus may be held at a red
// light on its way), then at a crawl for a while, and then gives it back its own speed.
class SlowCar : public engine::Behaviour {
public:
  static constexpr float kCrawlMetresPerSecond = 3.0f; // still moving: a standing car may be queueing
  static constexpr float kCrawlSeconds = 60.0f;        // long enough to drive the stretch behind it
  static constexpr float kWakeMetres = 30.0f;          // the bus this near sets it off

protected:
  void update() override;

private:
  bool woken_ = false;
  float crawled_ = 0.0f;
  int ownSpeed_ = -1; // the car's cruising speed, as it chose it at its start
};

// Adds a slow car of the population where a path of it runs into the stretch along its
// direction, just before or at its start; false when there is no population or no such path.
bool placeSlowCarAhead(const RuleZoneAdvice& stretch);

} // namespace autopilot
