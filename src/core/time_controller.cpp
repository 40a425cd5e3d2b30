/*
 * Each frame subtracts the frame time from totalTime, rewrites the text and checks two thresholds,
 * 10 s for the warning and 0 s for failing the level. Nothing is counted until startTimer is set
 * from outside. The text colour follows colorblink, which a repeating call flips and StopTimer
 * clears.
 */
#include "core/time_controller.h"

#include <cmath>
#include <cstdio>

#include "core/game_controller_script.h"
#include "route/message_system_controller.h"

namespace {

// Nearest integer, halves to the even neighbour (independent of the floating-point mode).
double roundHalfToEven(double v) {
  const double down = std::floor(v);
  const double diff = v - down;
  if (diff > 0.5) return down + 1.0;
  if (diff < 0.5) return down;
  // On an exact half the even neighbour wins: 2.5 gives 2 and 3.5 gives 4.
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

} // namespace

void TimeController::awake() {
  instance = this;
  if (!timerText)
    if (auto* own = getComponent<platform::Text>()) timerText = own;
  if (timerText) timerText->setText("00:00");
}

void TimeController::onEnable() {
  cancelInvoke();
  colorblink = false;
  once1 = true;
}

void TimeController::update() {
  if (timerText) timerText->color = colorblink ? platform::colors::red : platform::colors::black;
  if (!startTimer) return;
  totalTime -= engine::Time::deltaTime();
  // Below zero the text is no longer written, so it keeps the last time shown.
  if (totalTime >= 0.0f) UpdateLevelTimer(totalTime);
  // The condition stays true on later frames, so once1 keeps the blink from being started again.
  if (totalTime <= 10.0f && once1) {
    invokeRepeating("turnon", 0.0f, 0.5f, [this] { turnon(); });
    once1 = false;
    if (auto* messages = MessageSystemController::instance.get())
      messages->ShowInfoMessage("You are getting out of time.", 0.0f, 4.0f);
  }
  if (totalTime <= 0.0f && !failedOnTime_) {
    failedOnTime_ = true;
    if (auto* flow = GameControllerScript::instance.get()) flow->LevelFailed();
  }
}

void TimeController::StopTimer() {
  startTimer = false;
  cancelInvoke("turnon");
  colorblink = false;
}

std::string TimeController::FormatLevelTime(float seconds) {
  const double t = seconds;
  auto minutes = static_cast<long>(std::floor(t / 60.0));
  auto secs = static_cast<long>(roundHalfToEven(std::fmod(t, 60.0)));
  // Rounding can reach a full minute: 119.7 s splits into 1 min and 59.7 s, which rounds to 60 and
  // is carried to show 02:00.
  if (secs == 60) {
    secs = 0;
    ++minutes;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, secs);
  return text;
}

void TimeController::UpdateLevelTimer(float seconds) {
  if (timerText) timerText->setText(FormatLevelTime(seconds));
}
