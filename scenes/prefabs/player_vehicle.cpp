#include "scenes/prefabs/player_vehicle.h"

#include "core/game_controller_script.h"
#include "driving/light_controller.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "scenes/prefabs/random_horn.h"
#include "scenes/showroom_models.h"

namespace scenes {

using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// The material slots of showroom::vehicleMaterials.
enum Slot { Paint, Glass, Rubber, Chrome, Headlight, TailLight, Trim };

// A body of boxes sized from the vehicle's definition (the wheels are separate objects).
platform::MeshRef bodyMesh(const engine::VehicleDefinition& d) {
  auto m = std::make_shared<platform::Mesh>(d.name + "Body");
  const float w = d.width, len = d.length, h = d.height, base = d.groundClearance;
  const float bodyH = h - base;
  if (d.boat) {
    m->add(PrimitiveShape::Box, {0, base + 0.35f, -0.4f}, {w, 0.7f, len - 0.8f}, Paint);
    m->add(PrimitiveShape::Wedge, {0, base + 0.35f, len / 2 - 0.4f}, {w, 0.7f, 0.8f}, Paint,
           engine::quatFromEuler({0, 0, 0}));
    m->add(PrimitiveShape::Box, {0, base + 1.1f, -0.8f}, {w * 0.6f, 0.8f, len * 0.35f}, Trim);
    m->add(PrimitiveShape::Box, {0, base + 1.2f, -0.8f + len * 0.175f}, {w * 0.58f, 0.5f, 0.04f}, Glass);
    return m;
  }
  const bool truck = d.kind == engine::VehicleKind::Truck || d.kind == engine::VehicleKind::FireTruck;
  if (truck) {
    const float cab = 2.4f;
    m->add(PrimitiveShape::Box, {0, base + bodyH * 0.5f, len / 2 - cab / 2}, {w, bodyH, cab}, Paint);
    m->add(PrimitiveShape::Box, {0, base + bodyH * 0.7f, len / 2 + 0.01f}, {w - 0.3f, bodyH * 0.35f, 0.04f}, Glass);
    const bool fire = d.kind == engine::VehicleKind::FireTruck;
    m->add(PrimitiveShape::Box, {0, base + bodyH * 0.45f, -cab / 2}, {w, bodyH * 0.9f, len - cab - 0.2f},
           fire ? Paint : Trim);
    if (fire)
      m->add(PrimitiveShape::Cylinder, {0, h + 0.1f, -0.5f}, {0.35f, len - cab, 0.35f}, Chrome,
             engine::quatFromEuler({90, 0, 0}));
  } else {
    m->add(PrimitiveShape::Box, {0, base + bodyH * 0.5f, 0}, {w, bodyH, len}, Paint);
    m->add(PrimitiveShape::Box, {0, base + bodyH * 0.68f, -0.2f}, {w + 0.04f, bodyH * 0.3f, len - 1.6f}, Glass);
    m->add(PrimitiveShape::Box, {0, base + bodyH * 0.62f, len / 2 + 0.01f}, {w - 0.2f, bodyH * 0.45f, 0.04f}, Glass);
    m->add(PrimitiveShape::Box, {0, base + 0.15f, 0}, {w + 0.04f, 0.3f, len + 0.04f}, Trim);
    m->add(PrimitiveShape::Box, {0, h + 0.12f, -1.0f}, {w * 0.6f, 0.25f, 2.2f}, Trim);
    m->add(PrimitiveShape::Box, {0, base + bodyH * 0.92f, len / 2 + 0.02f}, {w * 0.7f, 0.28f, 0.04f}, Headlight);
  }
  for (float side : {-1.0f, 1.0f}) {
    m->add(PrimitiveShape::Box, {side * (w / 2 - 0.3f), base + 0.45f, len / 2 + 0.02f}, {0.45f, 0.22f, 0.06f},
           Headlight);
    m->add(PrimitiveShape::Box, {side * (w / 2 - 0.25f), base + 0.5f, -len / 2 - 0.02f}, {0.3f, 0.35f, 0.06f},
           TailLight);
  }
  return m;
}

// A glowing lamp box the light controller switches (off until switched on).
engine::Ref<engine::GameObject> lamp(engine::GameObject& root, const std::string& name, Vec3 at, Vec3 size,
                                     platform::Color color) {
  engine::GameObject& g = engine::GameObject::create(name, &root.transform());
  g.transform().setLocalPosition(at);
  auto mat = platform::Materials::find("Headlight")->clone(name + "Glow");
  mat->color = color;
  mat->emission = 1.0f;
  auto mesh = std::make_shared<platform::Mesh>(name);
  mesh->add(PrimitiveShape::Box, {0, 0, 0}, size, 0);
  auto& r = g.addComponent<platform::MeshRenderer>(mesh, mat);
  r.castShadows = false;
  g.setActive(false);
  return engine::Ref<engine::GameObject>(g);
}

// Indicator, head, brake and reverse lamps at the corners of the body, and the controller that
// switches them and plays the vehicle's sounds.
void addLights(engine::GameObject& root, const engine::VehicleDefinition& d) {
  auto& lc = root.addComponent<LightController>();
  lc.reverseClip = platform::AudioClips::find("Reverse");
  lc.brakeClip = platform::AudioClips::find("BrakeSqueal");
  lc.hornClip = platform::AudioClips::find("Horn");
  lc.indicatorClip = platform::AudioClips::find("IndicatorTick");
  lc.lightsOnClip = platform::AudioClips::find("Click");
  lc.parkClip = platform::AudioClips::find("Chime");
  if (d.boat) return;
  const platform::Color amber{1.0f, 0.62f, 0.1f, 1}, white{1.0f, 0.97f, 0.85f, 1}, red{1.0f, 0.08f, 0.05f, 1};
  const float x = d.width / 2 - 0.12f, front = d.length / 2 + 0.05f, rear = -d.length / 2 - 0.05f;
  const float y = d.groundClearance + 0.45f;
  for (float side : {-1.0f, 1.0f}) {
    const char* s = side < 0 ? "L" : "R";
    auto& list = side < 0 ? lc.leftInd : lc.rightInd;
    list.push_back(
        lamp(root, std::string("Indicator") + s + "Front", {side * x, y + 0.3f, front}, {0.22f, 0.16f, 0.06f}, amber));
    list.push_back(
        lamp(root, std::string("Indicator") + s + "Rear", {side * x, y + 0.35f, rear}, {0.22f, 0.16f, 0.06f}, amber));
    list.push_back(lamp(root, std::string("Indicator") + s + "Side",
                        {side * (d.width / 2 + 0.03f), y, d.length / 2 - 1.0f}, {0.05f, 0.12f, 0.3f}, amber));
    lc.frontLights.push_back(
        lamp(root, std::string("Headlight") + s, {side * (d.width / 2 - 0.3f), y, front}, {0.5f, 0.26f, 0.06f}, white));
    lc.BrakeLights.push_back(lamp(root, std::string("BrakeLight") + s, {side * (d.width / 2 - 0.25f), y + 0.05f, rear},
                                  {0.34f, 0.4f, 0.06f}, red));
    lc.ReverseLights.push_back(lamp(root, std::string("ReverseLight") + s,
                                    {side * (d.width / 2 - 0.6f), y - 0.1f, rear}, {0.2f, 0.16f, 0.06f}, white));
  }
  // The headlights light the road ahead as well.
  engine::Ref<engine::GameObject> beam =
      lamp(root, "HeadlightBeam", {0, y, front + 4.0f}, {0.01f, 0.01f, 0.01f}, white);
  auto& light = beam->addComponent<platform::Light>();
  light.type = platform::LightType::Point;
  light.range = 18.0f;
  light.intensity = 1.4f;
  light.shadows = false;
  lc.frontLights.push_back(beam);
}

} // namespace

engine::GameObject& buildPlayerVehicle(engine::VehicleKind kind, engine::Vec4 paint,
                                       const PassengerSideLayout& layout) {
  const engine::VehicleDefinition& def = engine::vehicleDefinition(kind);
  engine::GameObject& root = engine::buildVehicle(def);
  const auto mats = showroom::vehicleMaterials(paint);
  engine::GameObject& model = engine::GameObject::create("Model", &root.transform());
  auto& r = model.addComponent<platform::MeshRenderer>();
  r.setMesh(bodyMesh(def));
  r.setMaterials(mats);
  if (!def.boat) {
    auto wheel = std::make_shared<platform::Mesh>("Wheel");
    const float d = def.wheelRadius * 2;
    wheel->add(PrimitiveShape::Cylinder, {0, 0, 0}, {d, 0.4f, d}, 0, engine::quatFromEuler({0, 0, 90}));
    wheel->add(PrimitiveShape::Cylinder, {0, 0, 0}, {d * 0.55f, 0.42f, d * 0.55f}, 1,
               engine::quatFromEuler({0, 0, 90}));
    for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
      engine::Transform* t = root.transform().find(name);
      if (!t) continue;
      auto& wr = t->gameObject().addComponent<platform::MeshRenderer>();
      wr.setMesh(wheel);
      wr.setMaterials({mats[Rubber], mats[Chrome]});
    }
  }
  addLights(root, def);
  // The seats, door and passenger paths; boarding fills the seat count the driving rules read.
  addPassengerSide(root, def, layout);
  if (kind == engine::VehicleKind::Bus || kind == engine::VehicleKind::SchoolBus) addRandomHorn(root);
  return root;
}

engine::TemplateRef playerVehicleTemplate(engine::VehicleKind kind, engine::Vec4 paint,
                                          const PassengerSideLayout& layout) {
  return engine::makeTemplate(engine::vehicleDefinition(kind).name, [kind, paint, layout]() -> engine::GameObject& {
    return buildPlayerVehicle(kind, paint, layout);
  });
}

void addPlayerVehicleTemplates(GameControllerScript& gc, const PassengerSideLayout& layout) {
  gc.schoolBusPrefab = playerVehicleTemplate(engine::VehicleKind::SchoolBus, {0.98f, 0.78f, 0.1f, 1}, layout);
  gc.FireBigadeTruckPrefab = playerVehicleTemplate(engine::VehicleKind::FireTruck, {0.82f, 0.1f, 0.1f, 1}, layout);
  gc.boatPrefab = playerVehicleTemplate(engine::VehicleKind::Boat, {0.95f, 0.95f, 0.97f, 1}, layout);
  gc.TruckPrefab = playerVehicleTemplate(engine::VehicleKind::Truck, {0.18f, 0.42f, 0.78f, 1}, layout);
  const engine::Vec4 busPaints[] = {{0.97f, 0.55f, 0.1f, 1}, {0.15f, 0.55f, 0.85f, 1}, {0.2f, 0.65f, 0.35f, 1}};
  for (const auto& paint : busPaints) {
    gc.vehicleArrayRoot.push_back(playerVehicleTemplate(engine::VehicleKind::Bus, paint, layout));
    gc.vehicleArrayParking.push_back(playerVehicleTemplate(engine::VehicleKind::Bus, paint, layout));
  }
}

} // namespace scenes
