#include "traffic/traffic_damage_controller.h"

// Filled in with the behaviour.
void TrafficDamageController::TakeDamage() {}
