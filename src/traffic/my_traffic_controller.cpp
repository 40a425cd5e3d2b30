#include "traffic/my_traffic_controller.h"

// Filled in with the behaviour.
void MyTrafficController::generateFirstTime() {}
void MyTrafficController::generateNewOneAfterReachingToEnd(int /*pathNo*/) {}
