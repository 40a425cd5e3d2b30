#include "core/points_controller.h"

void PointsController::awake() { instance = this; }

void PointsController::start() {
  if (auto* own = getComponent<platform::Text>()) myPointsText = own;
}

void PointsController::setStartingPoints(int points) {
  myPoints = points;
  setPoints();
}

// Adding and subtracting refresh the text too, so the counter never shows a stale value.
void PointsController::IncPoints(int points) {
  myPoints += points;
  setPoints();
}

void PointsController::DecPoints(int points) {
  myPoints -= points;
  setPoints();
}

void PointsController::setPoints() {
  if (myPointsText) myPointsText->setText(std::to_string(myPoints));
}
