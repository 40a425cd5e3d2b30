/*
 * Counts timeRemaining down and, at 0.1 s or less, swaps the car for the explosion and starts the
 * coroutine that invokes onTimeUp. The trigger path invokes onTimeUp directly, without consulting
 * alreadyCompleted.
 */
#include "core/timer_controller.h"

#include <cmath>
#include <cstdio>

#include "platform/paths.h"

void TimerController::start() {
  if (text) text->gameObject().setActive(true);
  if (timeLimitHolder) timeLimitHolder->setActive(true);
}

void TimerController::update() {
  if (timeRemaining <= 0.1f && !alreadyCompleted) {
    // Set first, so later frames skip this branch and go on counting.
    alreadyCompleted = true;
    if (carRenderer) carRenderer->setActive(false);
    if (explosion) explosion->setActive(true);
    startRoutine(timeUpAfterExplosion());
    return;
  }
  timeRemaining -= engine::Time::deltaTime();
  const auto minutes = static_cast<long>(std::floor(timeRemaining / 60.0f));
  const auto seconds = static_cast<long>(std::floor(std::fmod(timeRemaining, 60.0f)));
  // Just below zero both parts are negative (-0.5 s floors to -1 and -1), so the last text stays.
  if (minutes < 0 && seconds < 0) return;
  char shown[32];
  std::snprintf(shown, sizeof shown, "%02ld:%02ld", minutes, seconds);
  if (text) text->setText(shown);
}

engine::Routine TimerController::timeUpAfterExplosion() {
  co_await engine::waitRealSeconds(2.5f);
  onTimeUp.invoke();
}

void TimerController::onTriggerEnter(engine::Collider& other) {
  auto* follower = other.gameObject().getComponentInParent<platform::WaypointFollower>(true);
  if (!follower) return;
  onTimeUp.invoke();
  follower->setEnabled(false);
}
