#include "traffic/car_ai_auto_get_next_path.h"

// Filled in with the behaviour.
void CarAiIAutoGetNextPath::setLastEvent() {}
void CarAiIAutoGetNextPath::generateNewRandomTrafficIfReachedAtLast() {}
void CarAiIAutoGetNextPath::setFunIfReachedAtLast() {}
void CarAiIAutoGetNextPath::startFindingNextPath() {}
void CarAiIAutoGetNextPath::moveToNextPath() {}
void CarAiIAutoGetNextPath::deleteIfnotFindPath() {}
void CarAiIAutoGetNextPath::StartRightIndicator() {}
void CarAiIAutoGetNextPath::StartLeftIndicator() {}
void CarAiIAutoGetNextPath::StopRightLeftIndicator() {}
void CarAiIAutoGetNextPath::StartRightChecking() {}
void CarAiIAutoGetNextPath::StartLeftChecking() {}
void CarAiIAutoGetNextPath::StopRightLeftChecking() {}
