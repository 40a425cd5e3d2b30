#include "route/distance_calculator.h"

void DistanceCalculator::awake() { instance = this; }

void DistanceCalculator::ToggleRecord() { engine::Log::info("DistanceCalculator.ToggleRecord"); }
