/*
 * Runs one endless routine that gives the two pairs of stop lines their turns. lines_ keeps the
 * stop lines in order, so a route is named by its first index: 0 for route 1, 2 for route 2.
 * start() gathers the lines before the cycle first runs, and later enables restart it. route1()
 * and route2() build a single turn and leave the running cycle alone.
 */
#include "traffic/traffic_light_junction.h"

#include "traffic/red_light_status.h"
#include "traffic/traffic_light_timing.h"

void TrafficLightJunction::awake() { instance = this; }

void TrafficLightJunction::onDestroy() {
  // A junction that woke later may have taken the pointer over, and its entry must survive this
  // one's end.
  if (instance.get() == this) instance.reset();
}

void TrafficLightJunction::takeStopLines() {
  const engine::Ref<engine::GameObject> objects[] = {TrafficLight1, TrafficLight2, TrafficLight3, TrafficLight4};
  for (size_t i = 0; i < lines_.size(); ++i)
    lines_[i] = objects[i] ? objects[i]->getComponent<RedLightStatus>() : nullptr;
}

void TrafficLightJunction::onEnable() {
  // Before start() the stop lines have not been gathered, so a cycle begun here would switch
  // nothing.
  if (started_) allowTrafficRoute1();
}

void TrafficLightJunction::start() {
  started_ = true;
  takeStopLines();
  for (const auto& line : lines_)
    if (line) line->enableRed();
  allowTrafficRoute1();
}

// A restart part-way through a turn closes the other route at once: the two are never open
// together.
void TrafficLightJunction::allowTrafficRoute1() {
  stopRoutine(cycle_);
  setLines(2, &RedLightStatus::enableRed);
  cycle_ = startRoutine(alternate(true));
}

void TrafficLightJunction::allowTrafficRoute2() {
  stopRoutine(cycle_);
  setLines(0, &RedLightStatus::enableRed);
  cycle_ = startRoutine(alternate(false));
}

engine::Routine TrafficLightJunction::alternate(bool route1First) {
  // One schedule spans all the turns, so waits do not drift. With the default 15 s green a turn
  // lasts 1.5 + 15 + 1.5 = 18 s, and a route comes round every 36 s.
  traffic_light_timing::Schedule schedule;
  if (!route1First) co_await turn(schedule, 2, false);
  for (;;) {
    co_await turn(schedule, 0, true);
    co_await turn(schedule, 2, false);
  }
}

engine::Routine TrafficLightJunction::route1() {
  traffic_light_timing::Schedule schedule;
  co_await turn(schedule, 0, true);
}

engine::Routine TrafficLightJunction::route2() {
  traffic_light_timing::Schedule schedule;
  co_await turn(schedule, 2, false);
}

void TrafficLightJunction::setLines(int first, void (RedLightStatus::*change)()) {
  for (int i = first; i < first + 2; ++i)
    if (RedLightStatus* line = lines_[static_cast<size_t>(i)].get()) (*line.*change)();
}

engine::Routine TrafficLightJunction::turn(traffic_light_timing::Schedule& schedule, int first, bool route1) {
  setLines(first, &RedLightStatus::enableYellow);
  co_await schedule.next(kYellowSeconds);
  // Changes as green begins, so through the opening yellow it still tells of the previous turn.
  route1Enabled = route1;
  setLines(first, &RedLightStatus::enableGreen);
  co_await schedule.next(TimeForSignalToRemainGreenInSeconds);
  setLines(first, &RedLightStatus::enableYellow);
  co_await schedule.next(kYellowSeconds);
  setLines(first, &RedLightStatus::enableRed);
}
