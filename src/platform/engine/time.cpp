/*
 * Static access to the time state of the current engine, looked up afresh on each call so no state
 * is kept here. Setters clamp what they store; getters hand back the field, except for the clock
 * choice in time() and the ratio in fixedInterpolation().
 */
#include "platform/engine/time.h"

#include <algorithm>

#include "platform/engine/engine_core.h"

namespace engine {

namespace {
Engine::TimeState& ts() { return Engine::current().time(); }
} // namespace

float Time::deltaTime() { return ts().deltaTime; }
float Time::unscaledDeltaTime() { return ts().unscaledDeltaTime; }
float Time::timeScale() { return ts().timeScale; }
void Time::setTimeScale(float scale) { ts().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return ts().fixedDeltaTime; }
// The floor keeps the stored step above zero.
void Time::setFixedDeltaTime(float seconds) { ts().fixedDeltaTime = std::max(0.0001f, seconds); }
float Time::maximumDeltaTime() { return ts().maximumDeltaTime; }
double Time::time() { return ts().inFixedStep ? ts().fixedTime : ts().time; }
double Time::unscaledTime() { return ts().unscaledTime; }
double Time::realtimeSinceStartup() { return ts().realtime; }
double Time::fixedTime() { return ts().fixedTime; }
unsigned long long Time::frameCount() { return ts().frameCount; }
bool Time::inFixedTimeStep() { return ts().inFixedStep; }
float Time::fixedInterpolation() {
  const auto& t = ts();
  // With 0.005 s accumulated and a step of 0.02 s this gives 0.25.
  return t.fixedDeltaTime > 0 ? std::clamp(static_cast<float>(t.accumulator / t.fixedDeltaTime), 0.0f, 1.0f) : 0.0f;
}

} // namespace engine
