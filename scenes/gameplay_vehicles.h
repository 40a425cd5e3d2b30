#pragma once
// The drivable vehicles of the gameplay scene: the physical vehicle of the vehicle package
// with a body model, lamps and spinning wheels to look at.

#include "platform/engine.h"
#include "platform/vehicle_physics.h"

namespace scenes {

// A template of the vehicle with its model in the given paint (linear RGBA).
engine::TemplateRef playerVehicleTemplate(engine::VehicleKind kind, engine::Vec4 paint);

} // namespace scenes
