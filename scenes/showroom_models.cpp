// Primitive-built vehicles and props, from the model presets.

#include "scenes/showroom_models.h"

#include "scenes/prefabs/presets.h"
#include "scenes/prefabs/vehicle_models.h"

namespace scenes::showroom {

// Only a yaw is taken, so pitch and roll start at zero. A caller that needs a tilt or a scale sets
// it on the returned object afterwards, as the showroom does for its ramp and its destination
// arrow.
engine::GameObject& placeMesh(std::string name, platform::MeshRef mesh, std::vector<platform::MaterialRef> materials,
                              engine::Vec3 position, float yaw, engine::Transform* parent) {
  engine::GameObject& go = engine::GameObject::create(std::move(name), parent);
  go.transform().setPosition(position);
  go.transform().setEulerAngles({0, yaw, 0});
  auto& r = go.addComponent<platform::MeshRenderer>();
  // Both arguments came in by value, so they can be moved on here; the caller's own mesh handle
  // stays usable for further objects.
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(materials));
  return go;
}

std::vector<platform::MaterialRef> vehicleMaterials(platform::Color paint) {
  return vehicle_models::showroomMaterials(paint);
}

platform::MeshRef carMesh() { return prefabs::modelMesh("Car"); }
platform::MeshRef treeMesh() { return prefabs::modelMesh("RoadsideTree"); }
platform::MeshRef busStopMesh() { return prefabs::modelMesh("BusStopShelter"); }
platform::MeshRef streetLampMesh() { return prefabs::modelMesh("StreetLamp"); }

} // namespace scenes::showroom
