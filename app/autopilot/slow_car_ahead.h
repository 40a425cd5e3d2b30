#pragma once
// For the rule-breaking drive: the city's traffic rarely leaves a car the bus can catch inside a
// no-overtaking stretch, so the drive asks the traffic population for one more car on its own
// lane at the stretch's start and keeps that car slow until the bus has passed it. The
// stretch's own verdict still decides whether it was overtaking.

#include "driving/rule_zone_advice.h"
#include "platform/engine.h"

namespace autopilot {

// Holds one car of the population at a crawl.
class SlowCar : public engine::Behaviour {
public:
  static constexpr float kCrawlMetresPerSecond = 4.0f; // still moving: a standing car may be queueing

protected:
  void update() override;
};

// Adds a slow car of the population where a path of it runs into the stretch along its
// direction, just before or at its start; false when there is no population or no such path.
bool placeSlowCarAhead(const RuleZoneAdvice& stretch);

} // namespace autopilot
