#include "traffic/red_light_status.h"

// Filled in with the behaviour.
void RedLightStatus::enableRed() {}
void RedLightStatus::enableYellow() {}
void RedLightStatus::enableGreen() {}
void RedLightStatus::disableAllLights() {}
void RedLightStatus::resumeAllVehicle() {}
