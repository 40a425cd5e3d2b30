#pragma once
// The spoilers the garage offers, fitted to a vehicle's roof: lips along the rear roof edge,
// wings on posts above it, and roof spoilers that run back over it. Painted in the body colour
// (the vehicle model's material slots).

#include "garage/garage_catalog.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"

namespace scenes::garage_parts {

platform::MeshRef spoilerMesh(const garage::SpoilerShape& shape, const engine::VehicleDefinition& def);

} // namespace scenes::garage_parts
