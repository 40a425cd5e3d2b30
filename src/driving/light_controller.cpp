#include "driving/light_controller.h"

void LightController::leftIndOn() { engine::Log::info("LightController.leftIndOn"); }
void LightController::rightIndOn() { engine::Log::info("LightController.rightIndOn"); }
void LightController::doubleIndicators() { engine::Log::info("LightController.doubleIndicators"); }
void LightController::frontLightsToggle() { engine::Log::info("LightController.frontLightsToggle"); }
void LightController::playReverseSound() { engine::Log::info("LightController.playReverseSound"); }
void LightController::playBrakeSound() { engine::Log::info("LightController.playBrakeSound"); }
void LightController::playHornSound() { engine::Log::info("LightController.playHornSound"); }
