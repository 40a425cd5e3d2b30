#include "scenes/prefabs/blob_shadow.h"

#include "driving/ao_shadow_car.h"
#include "platform/rendering.h"

namespace scenes {

namespace {
constexpr float kLift = 0.06f;         // metres above the road, clear of its surface
constexpr float kSpreadAcross = 1.35f; // the blob reaches past the sides, where it shows
constexpr float kSpreadAlong = 1.1f;
constexpr float kDarkness = 0.5f; // how much of the road it darkens
constexpr const char* kMaterial = "BlobShadow";
} // namespace

engine::GameObject& addBlobShadow(engine::GameObject& vehicle, engine::Vec2 footprint, engine::VehiclePhysics* car) {
  engine::GameObject& blob = engine::GameObject::create("BlobShadow", &vehicle.transform());
  blob.transform().setLocalPosition({0, kLift, 0});
  blob.transform().setLocalScale({footprint.x * kSpreadAcross, 1, footprint.y * kSpreadAlong});
  // One flat quad with a shared see-through dark material: no shadow map, one draw per vehicle.
  platform::MaterialRef material = platform::Materials::find(kMaterial);
  if (!material) material = platform::Materials::create(kMaterial, {0, 0, 0, kDarkness}, true);
  auto& quad =
      blob.addComponent<platform::MeshRenderer>(platform::Mesh::primitive(platform::PrimitiveShape::Plane), material);
  quad.castShadows = false;
  if (car) {
    auto& ao = vehicle.addComponent<AOShadowCar>();
    ao.car = car;
    ao.shadowRend = quad;
    ao.lift = kLift;
  }
  return blob;
}

} // namespace scenes
