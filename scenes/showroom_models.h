#pragma once
// Vehicles and props made of primitives for the developer showroom (the model presets "Car",
// "RoadsideTree", "BusStopShelter" and "StreetLamp").

#include "platform/rendering.h"

namespace scenes::showroom {

// A mesh renderer object at a pose, with its materials.
engine::GameObject& placeMesh(std::string name, platform::MeshRef mesh, std::vector<platform::MaterialRef> materials,
                              engine::Vec3 position, float yawDegrees = 0, engine::Transform* parent = nullptr);

// The car (the bus and truck are the vehicle models of scenes/prefabs/vehicle_models.h):
// material 0 is the body paint, then glass, rubber, chrome, headlight, tail light, trim.
platform::MeshRef carMesh();
std::vector<platform::MaterialRef> vehicleMaterials(platform::Color paint);

platform::MeshRef treeMesh();       // 0 trunk, 1 leaves
platform::MeshRef busStopMesh();    // 0 frame, 1 glass, 2 roof
platform::MeshRef streetLampMesh(); // 0 pole, 1 lamp

} // namespace scenes::showroom
