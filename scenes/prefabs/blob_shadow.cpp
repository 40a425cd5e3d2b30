#include "scenes/prefabs/blob_shadow.h"

#include "driving/ao_shadow_car.h"
#include "platform/rendering.h"

namespace scenes {

namespace {
constexpr float kLift = 0.06f;     // metres above the road, clear of its surface
constexpr float kSpread = 1.12f;   // the blob reaches a little past the body
constexpr float kDarkness = 0.45f; // how much of the road it darkens
} // namespace

engine::GameObject& addBlobShadow(engine::GameObject& vehicle, engine::Vec2 footprint, engine::VehiclePhysics* car) {
  engine::GameObject& blob = engine::GameObject::create("BlobShadow", &vehicle.transform());
  blob.transform().setLocalPosition({0, kLift, 0});
  // The sprite faces its -Z side: turned down onto the road it faces up.
  blob.transform().setLocalEulerAngles({90, 0, 0});
  auto& sprite = blob.addComponent<platform::SpriteRenderer>();
  sprite.sprite = "Circle";
  sprite.color = {0, 0, 0, kDarkness};
  sprite.size = {footprint.x * kSpread, footprint.y * kSpread};
  if (car) {
    auto& ao = vehicle.addComponent<AOShadowCar>();
    ao.car = car;
    ao.shadowRend = sprite;
    ao.lift = kLift;
  }
  return blob;
}

} // namespace scenes
