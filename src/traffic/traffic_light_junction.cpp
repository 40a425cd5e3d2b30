#include "traffic/traffic_light_junction.h"

// Filled in with the behaviour.
void TrafficLightJunction::allowTrafficRoute1() {}
void TrafficLightJunction::allowTrafficRoute2() {}
