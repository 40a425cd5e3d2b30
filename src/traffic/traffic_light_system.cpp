#include "traffic/traffic_light_system.h"

// Filled in with the behaviour.
void TrafficLightSystem::RedLight() {}
void TrafficLightSystem::OrangeLight() {}
void TrafficLightSystem::GreenLight() {}
