#include "scenes/prefabs/traffic_car.h"

#include <string>

#include "platform/audio.h"
#include "platform/paths.h"
#include "platform/physics.h"
#include "scenes/prefabs/blob_shadow.h"
#include "scenes/prefabs/traffic_car_models.h"
#include "traffic/car_ai_auto_get_next_path.h"
#include "traffic/car_ai_controller.h"
#include "traffic/traffic_generator.h"
#include "traffic/traffic_layers.h"

namespace scenes {

using engine::Vec3;

namespace {

// How far the trigger box reaches beyond the body: sideways over the next lane (so a vehicle
// passing in it goes through it), a little ahead and behind.
const Vec3 kTriggerMargin{2.6f, 0.2f, 1.0f};

engine::GameObject& buildTrafficCar(int variant) {
  traffic::defineTrafficLayers();
  engine::GameObject& car = engine::GameObject::create("TrafficCar" + std::to_string(variant));
  car.setTag(CarAiController::kTag);
  car.setLayer(traffic::kTrafficCarLayer);

  auto& body = car.addComponent<engine::Rigidbody>();
  body.setMass(1200.0f);
  body.setKinematic(true);
  body.setUseGravity(false);
  body.setConstraints(engine::kFreezeAll);

  const TrafficCarParts parts = buildTrafficCarModel(car, variant);
  // The body's box reaches down to the road (the wheels fill the gap), so the side rays cast
  // from another car's position at road level meet it.
  const float top = parts.colliderCenter.y + parts.colliderHalfExtents.y;
  const Vec3 half(parts.colliderHalfExtents.x, top * 0.5f, parts.colliderHalfExtents.z);
  const Vec3 center(parts.colliderCenter.x, top * 0.5f, parts.colliderCenter.z);
  auto& box = car.addComponent<engine::BoxCollider>(half * 2.0f);
  box.setCenter(center);
  auto& zone = car.addComponent<engine::BoxCollider>((half + kTriggerMargin) * 2.0f);
  zone.setCenter(center);
  zone.setTrigger(true);

  addBlobShadow(car, {half.x * 2.0f, half.z * 2.0f}, nullptr);

  auto& walker = car.addComponent<platform::PathWalker>();
  walker.turnSpeed = 120.0f;
  walker.reachDistance = 0.6f;

  auto& hum = car.addComponent<platform::AudioSource>();
  hum.clip = platform::AudioClips::find("EngineLoop");
  hum.loop = true;
  hum.mute = true; // played while heard (see CarAiController)

  auto& ai = car.addComponent<CarAiController>();
  ai.bodyCollider = &box;
  ai.engineSound = &hum;
  if (parts.smoke) ai.smoke = parts.smoke;
  if (parts.indicatorLights) ai.IndicatorLightsparent = parts.indicatorLights;
  if (parts.dimmers) ai.Dimmers = parts.dimmers;
  car.addComponent<CarAiIAutoGetNextPath>();
  return car;
}

} // namespace

engine::TemplateRef trafficCarTemplate(int variant) {
  return engine::makeTemplate("TrafficCar" + std::to_string(variant),
                              [variant]() -> engine::GameObject& { return buildTrafficCar(variant); });
}

void registerTrafficCarTemplates() {
  for (int n = 1; n <= TrafficGenerator::kCarTemplates; ++n)
    engine::Resources::registerTemplate("VehiclePrefabs/veh" + std::to_string(n), trafficCarTemplate(n - 1));
}

} // namespace scenes
