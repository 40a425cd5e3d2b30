/*
 * Scores a finished level and pays for it. On start, five setters each read one source (timer,
 * distance, passenger gauges, fines, running points), turn it into a row and add that row to the
 * shared points. SetTotalPointsAndCash then reads the sum, so it has to come last. The static row
 * functions hold the scoring bands and touch no state.
 */
#include "route/level_clear_controller.h"

#include <cmath>

#include "core/game_controller_script.h"
#include "core/points_controller.h"
#include "core/progress_manager.h"
#include "core/time_controller.h"
#include "route/distance_calculator.h"
#include "route/message_system_controller.h"
#include "route/passenger_feedback_controller.h"

namespace {

// Negative numbers bring their own minus sign and zero gets none: 150 gives "+150 pts", 0 gives "0
// pts".
std::string signedPts(int v) { return (v > 0 ? "+" : "") + std::to_string(v) + " pts"; }

void show(const engine::Ref<platform::Text>& t, const std::string& text, platform::Color c) {
  if (!t) return;
  t->setText(text);
  t->color = c;
}

platform::Color signColour(int v) { return v < 0 ? platform::colors::red : platform::colors::green; }

} // namespace

// Bands are tested from the top, so each lower limit belongs to the better band: 30 s earns 150,
// 29.9 s earns 100, and exactly 0 s keeps the starting -100.
LevelClearController::Row LevelClearController::remainingTimeRow(float t) {
  int p = -100;
  if (t >= 60)
    p = 250;
  else if (t >= 30)
    p = 150;
  else if (t >= 10)
    p = 100;
  else if (t > 0)
    p = 50;
  return {p, signedPts(p)};
}

// The fraction of a point is cut off, not rounded: 2.39 km gives 35.85, so 35 points.
LevelClearController::Row LevelClearController::distanceRow(float km) {
  const int p = static_cast<int>(km * 15.0f);
  return {p, "+" + std::to_string(p) + " pts"};
}

// Both limits are inclusive: 80 earns 800, 79.9 earns 200, and anything under 30 costs 350.
LevelClearController::Row LevelClearController::satisfactionRow(float s) {
  const int p = s >= 80 ? 800 : (s >= 30 ? 200 : -350);
  return {p, signedPts(p)};
}

// A clean run earns 1000; 1 or 2 fines cost 150, 3 to 5 cost 300, and 6 or more keep the starting
// -500.
LevelClearController::Row LevelClearController::finesRow(int fines) {
  int p = -500;
  if (fines <= 0)
    p = 1000;
  else if (fines <= 2)
    p = -150;
  else if (fines <= 5)
    p = -300;
  return {p, signedPts(p)};
}

// Natural logarithm times a fifth of the total, with the division done on integers. A total of
// 1000 gives 6.907 * 200, cut to 1381; totals from 1 to 4 give 0 because total / 5 is 0. The early
// return keeps the logarithm away from zero and negative input.
int LevelClearController::cashFor(int total) {
  if (total <= 0) return 0;
  return static_cast<int>(std::log(static_cast<double>(total)) * static_cast<double>(total / 5));
}

// Every setter adds to points without resetting it, so running one twice would count its row
// twice.
void LevelClearController::start() {
  setRemainingTimeValues();
  setDistanceCoveredValues();
  setPassengerSatisfactionValues();
  setfinePoints();
  setOverAllPoints();
  SetTotalPointsAndCash();
}

void LevelClearController::setRemainingTimeValues() {
  TimeController* timer = TimeController::instance.get();
  if (!timer) return;
  // A level played without its timer has no level timer to score, although the scene's timer
  // object exists: the row is skipped rather than scored as "no time left".
  if (auto* gc = GameControllerScript::instance.get(); gc && gc->level && !gc->level->useTimer) return;
  const Row r = remainingTimeRow(timer->totalTime);
  points += r.points;
  const platform::Color c = r.points < 0 ? platform::colors::red : platform::colors::white;
  show(myRemainingTimeText, timer->timerText ? timer->timerText->text : std::string(), c);
  show(timePointsText, r.text, signColour(r.points));
}

void LevelClearController::setDistanceCoveredValues() {
  DistanceCalculator* d = DistanceCalculator::instance.get();
  if (!d) return;
  const Row r = distanceRow(d->tempDistance);
  points += r.points;
  if (d->distanceText) show(distanceCoveredText, d->distanceText->text, platform::colors::white);
  show(distancePointsText, r.text, platform::colors::green);
}

void LevelClearController::setPassengerSatisfactionValues() {
  // Without the passenger gauges the passengers count as fully satisfied.
  float s = 100.0f;
  if (auto* pf = PassengerFeedBackController::insatnce.get()) {
    s = pf->satisfactionPercent;
    if (satisfactionImage && pf->PassengersSatisfactionImage)
      satisfactionImage->sprite = pf->PassengersSatisfactionImage->sprite;
  }
  const Row r = satisfactionRow(s);
  points += r.points;
  show(satisfactionPoints, r.text, signColour(r.points));
}

void LevelClearController::setfinePoints() {
  // Without a message controller the level counts as free of fines and earns the full bonus.
  const int fines = MessageSystemController::instance ? MessageSystemController::instance->finesCount : 0;
  const Row r = finesRow(fines);
  points += r.points;
  show(noOfFinesText, std::to_string(fines), platform::colors::white);
  show(finePointsText, r.text, signColour(r.points));
}

void LevelClearController::setOverAllPoints() {
  PointsController* pc = PointsController::instance.get();
  if (!pc) return;
  points += pc->myPoints;
  show(overallPointsText, std::to_string(pc->myPoints) + " pts", signColour(pc->myPoints));
}

void LevelClearController::SetTotalPointsAndCash() {
  // Zero needs its own case here, since signColour would paint it green.
  show(totalPointsText, std::to_string(points) + " pts", points == 0 ? platform::colors::white : signColour(points));
  if (points <= 0) {
    cash = 0;
    show(cashText, "0 $", platform::colors::red);
    return;
  }
  cash = cashFor(points);
  show(cashText, std::to_string(cash) + " $", platform::colors::green);
  // Score and cash both grow by the cash amount, not by the points total.
  ProgressManager::IncreaseScore(cash);
  ProgressManager::IncreaseCash(cash);
}
