#pragma once
// The drivable-vehicle package of the platform layer: the VehiclePhysics component (engine,
// gearbox, fuel, wheels on a raycast vehicle), its handling presets, global settings, the
// player-vehicle registry, the chase camera, the dashboard gear control, the trailer hitch
// and the vehicle definitions (bus, school bus, truck, fire truck, boat).

#include "platform/vehicle/behaviour_preset.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/gear_control.h"
#include "platform/vehicle/trailer.h"
#include "platform/vehicle/vehicle_catalog.h"
#include "platform/vehicle/vehicle_component.h"
#include "platform/vehicle/vehicle_settings.h"
