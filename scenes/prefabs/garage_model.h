#pragma once
// Makes a vehicle model of the player's vehicle list wear its garage look: its own glass,
// rim and caliper materials, tyres with rims and calipers on the four wheels, the 22 spoilers
// (hidden) and the plate designs, and a CustomizationsGetter filled with all of them. Used on
// the showroom models of the menu, the garage's models and the drivable vehicles.

#include "garage/customizations_getter.h"
#include "platform/vehicle_physics.h"

namespace scenes::garage_parts {

// `root` holds the model's renderers (the vehicle slots of vehicle_models), its wheels named
// WheelFL, WheelFR, WheelRL and WheelRR, and its plates FrontPlate and RearPlate. Body colour
// item 0 is the vehicle's own paint.
CustomizationsGetter& addCustomizations(engine::GameObject& root, const engine::VehicleDefinition& def, int vehicleID,
                                        platform::Color factoryPaint);

} // namespace scenes::garage_parts
