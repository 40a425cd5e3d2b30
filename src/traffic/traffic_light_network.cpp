/*
 * Drives both roads' heads from one routine, so their colours change in the same call and cannot
 * drift apart. Enabling starts the timing cycle, which calls the phase methods back on this
 * object; disabling ends it and darkens the heads.
 */
#include "traffic/traffic_light_network.h"

#include "traffic/traffic_light_timing.h"

namespace {

using Heads = std::vector<engine::Ref<TrafficLightSystem>>;

template <class Fn>
void each(const Heads& heads, Fn fn) {
  for (const auto& head : heads)
    if (head) fn(*head);
}

} // namespace

void TrafficLightNetwork::RedLight() {
  each(trafficLightsParallel, [](TrafficLightSystem& h) { h.RedLight(); });
  each(trafficLightsPerpendicular, [](TrafficLightSystem& h) { h.GreenLight(); });
}

void TrafficLightNetwork::OrangeLight() {
  each(trafficLightsParallel, [](TrafficLightSystem& h) { h.OrangeLight(); });
  each(trafficLightsPerpendicular, [](TrafficLightSystem& h) { h.OrangeLight(); });
}

void TrafficLightNetwork::GreenLight() {
  each(trafficLightsParallel, [](TrafficLightSystem& h) { h.GreenLight(); });
  each(trafficLightsPerpendicular, [](TrafficLightSystem& h) { h.RedLight(); });
}

void TrafficLightNetwork::onEnable() {
  // Must be set before the routine starts, since waitingTime() takes it as the first phase.
  randNum = engine::Random::range(0, 3);
  stopRoutine(cycle_);
  cycle_ = startRoutine(waitingTime());
}

void TrafficLightNetwork::onDisable() {
  // The cycle ends before the heads go dark; otherwise its next phase would light them again.
  stopRoutine(cycle_);
  cycle_ = {};
  switchHeadsOff();
}

void TrafficLightNetwork::switchHeadsOff() {
  each(trafficLightsParallel, [](TrafficLightSystem& h) { h.switchOff(); });
  each(trafficLightsPerpendicular, [](TrafficLightSystem& h) { h.switchOff(); });
}

engine::Routine TrafficLightNetwork::waitingTime() { co_await traffic_light_timing::cycleForever(*this, randNum); }
