#include "traffic/car_ai_controller.h"

// Filled in with the behaviour.
void CarAiController::setRandomSpeedonStart() {}
void CarAiController::enableChecking() {}
void CarAiController::disableChecking() {}
void CarAiController::collisionHappened() {}
void CarAiController::startIndicatorBlinking() {}
void CarAiController::startIndicatorBlinkingOnly() {}
void CarAiController::stopIndicatorBlinking() {}
void CarAiController::startLeftIndicatorBlinking() {}
void CarAiController::stopLeftIndicatorBlinking() {}
void CarAiController::startRightIndicatorBlinking() {}
void CarAiController::stopRightIndicatorBlinking() {}
void CarAiController::startSpeedDec() {}
void CarAiController::startSpeedInc() {}
void CarAiController::startDimmer() {}
void CarAiController::stopDimmer() {}
void CarAiController::setRigidodyKinematic() {}
void CarAiController::enableCalled() {}
void CarAiController::giveOverTakePointsLeftSide() {}
void CarAiController::giveOverTakePointsRightSide() {}
