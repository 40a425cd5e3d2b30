/*
 * Shows one colour at a time on a signal head, keeps the matching flag and passes the colour to
 * the stop line. Red and yellow reach the line at once, while green can be held back by a timer
 * that then polls junctionBusy. The head runs its own cycle from onEnable() unless a crossing
 * controls it.
 */
#include "traffic/traffic_light_system.h"

#include "traffic/red_light_status.h"
#include "traffic/traffic_light_timing.h"

namespace {

void light(const std::vector<engine::Ref<engine::GameObject>>& lamps, bool on) {
  for (const auto& lamp : lamps)
    if (lamp) lamp->setActive(on);
}

} // namespace

void TrafficLightSystem::RedLight() {
  light(Yellow, false);
  light(Green, false);
  light(Red, true);
  redLightBool = true;
  yellowLightBool = greenLightBool = false;
  // Drops an opening still pending from a green that ended before its line could open.
  cancelInvoke("openStopLine");
  if (stopLine) stopLine->enableRed();
}

void TrafficLightSystem::OrangeLight() {
  light(Red, false);
  light(Green, false);
  light(Yellow, true);
  yellowLightBool = true;
  redLightBool = greenLightBool = false;
  cancelInvoke("openStopLine");
  if (stopLine) stopLine->enableYellow();
}

void TrafficLightSystem::GreenLight() {
  light(Red, false);
  light(Yellow, false);
  light(Green, true);
  greenLightBool = true;
  redLightBool = yellowLightBool = false;
  if (!stopLine) return;
  if (stopLineClearSeconds <= 0.0f) {
    stopLine->enableGreen();
    return;
  }
  // A repeated green restarts the clear time instead of queuing a second opening.
  cancelInvoke("openStopLine");
  // The clock is read when the timer fires, so the busy wait counts from the end of the clear
  // time. With 3 s to clear and a junction that stays busy, the line opens about 23 s after the
  // lamp, if the lamp is still green.
  invoke("openStopLine", stopLineClearSeconds, [this] { openStopLineWhenClear(engine::Time::time()); });
}

void TrafficLightSystem::openStopLineWhenClear(double waitingSince) {
  if (!greenLightBool || !stopLine) return;
  if (junctionBusy && engine::Time::time() - waitingSince < kLongestBusyWait && junctionBusy()) {
    invoke("openStopLine", kBusyRetrySeconds, [this, waitingSince] { openStopLineWhenClear(waitingSince); });
    return;
  }
  stopLine->enableGreen();
}

void TrafficLightSystem::switchOff() {
  light(Red, false);
  light(Yellow, false);
  light(Green, false);
  redLightBool = yellowLightBool = greenLightBool = false;
  cancelInvoke("openStopLine");
  if (stopLine) stopLine->switchOff();
}

void TrafficLightSystem::onEnable() {
  if (controlledByNetwork) return;
  randNum = engine::Random::range(0, 3);
  redLightBool = yellowLightBool = greenLightBool = false;
  stopRoutine(cycle_);
  cycle_ = startRoutine(waitingTime());
}

void TrafficLightSystem::onDisable() {
  // Enabling again starts a fresh cycle at a new phase, so the old one must not linger.
  stopRoutine(cycle_);
  cycle_ = {};
}

engine::Routine TrafficLightSystem::waitingTime() {
  light(Yellow, false);
  co_await traffic_light_timing::cycleForever(*this, randNum);
}
