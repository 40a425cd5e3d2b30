#pragma once
// The emergency fuel truck: its model (a tanker), the roadside scenery the cutscene brings on
// highway and hill-station levels, and the cutscene itself, a timeline that fades in, shows the
// tanker backing up to the bus with a caption, and hands over to the truck spawned in its place.

#include "driving/fuel_bar_controller.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace scenes {

engine::TemplateRef emergencyFuelTruckTemplate();
engine::TemplateRef fuelCutsceneEnvironmentTemplate();

// The cutscene object (inactive until the fuel controller plays it), laid out around the bus.
engine::GameObject& buildFuelTruckCutscene(FuelBarController& fuel, platform::Image& fade, platform::Text& caption);

} // namespace scenes
