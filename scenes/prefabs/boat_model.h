#pragma once
// The boat's model: a V hull of triangles with a white gunwale and boot stripe over a painted
// topside, a white deck and cabin with windows, an outboard motor and a bow rail; and its wake,
// a foam spray and a V of foam trailing the stern that grow with speed.

#include "platform/engine.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"

namespace scenes::vehicle_models {

// In the slots of vehicle_models::materials.
platform::MeshRef boatBodyMesh(const engine::VehicleDefinition& def);

// Height of the hull's waterline above the boat's origin.
float boatWaterline(const engine::VehicleDefinition& def);

// The wake behind the stern, under `parent`, driven by the speed of the vehicle on `root`.
engine::GameObject& addBoatWake(engine::GameObject& root, engine::Transform& parent,
                                const engine::VehicleDefinition& def);

} // namespace scenes::vehicle_models
