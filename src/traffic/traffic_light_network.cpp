#include "traffic/traffic_light_network.h"

// Filled in with the behaviour.
void TrafficLightNetwork::RedLight() {}
void TrafficLightNetwork::OrangeLight() {}
void TrafficLightNetwork::GreenLight() {}
