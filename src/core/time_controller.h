#pragma once
// The level timer: counts totalTime down once the engine start has set it, shows it as mm:ss
// and blinks red for the last ten seconds. When it runs out the level fails (once); totalTime
// still goes on below 0. Reaching the destination stops it, so the time left is what the
// results screen scores.

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

class TimeController : public engine::Behaviour {
public:
  static inline engine::Ref<TimeController> instance;

  float totalTime = 0.0f; // seconds left
  engine::Ref<platform::Text> timerText;
  bool colorblink = false;
  bool once1 = true;
  bool startTimer = false;

  // Flips the blink colour (repeated every 0.5 s in the last ten seconds).
  void turnon() { colorblink = !colorblink; }
  // The destination was reached: the countdown stops where it is and stops blinking.
  void StopTimer();
  // Writes the seconds as mm:ss, the seconds rounded to the nearest (halves to even).
  void UpdateLevelTimer(float seconds);
  static std::string FormatLevelTime(float seconds);

protected:
  void awake() override;
  void onEnable() override;
  void update() override;

private:
  bool failedOnTime_ = false;
};
