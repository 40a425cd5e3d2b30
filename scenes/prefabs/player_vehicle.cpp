/*
 * Assembles a drivable vehicle by building the physical one from its definition and then hanging
 * the model, lamps, sounds, passenger side and extras for its kind on the same root. The overload
 * taking a definition does the work, and the one taking a kind looks the definition up and passes
 * it on. Templates wrap these builders in functions that run later, so they hold copies of all
 * they need. Vehicles from the player's list first have their size and handling multiplied into a
 * bus or school bus definition.
 */
#include "scenes/prefabs/player_vehicle.h"

#include <optional>

#include "content/json_reader.h"
#include "core/game_controller_script.h"
#include "driving/hit_detect.h"
#include "driving/hull_float.h"
#include "driving/light_controller.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "scenes/prefabs/blob_shadow.h"
#include "scenes/prefabs/boat_model.h"
#include "scenes/prefabs/fire_truck_water.h"
#include "scenes/prefabs/garage_model.h"
#include "scenes/prefabs/random_horn.h"
#include "scenes/prefabs/vehicle_models.h"
#include "traffic/traffic_layers.h"

namespace scenes {

using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// A glowing lamp box the light controller switches (off until switched on).
engine::Ref<engine::GameObject> lamp(engine::GameObject& root, const std::string& name, Vec3 at, Vec3 size,
                                     platform::Color color) {
  engine::GameObject& g = engine::GameObject::create(name, &root.transform());
  g.transform().setLocalPosition(at);
  // Each lamp gets its own copy, since colouring the shared material would change everything else
  // that uses it. A material named "Headlight" must already be registered.
  auto mat = platform::Materials::find("Headlight")->clone(name + "Glow");
  mat->color = color;
  mat->emission = 1.0f;
  auto mesh = std::make_shared<platform::Mesh>(name);
  mesh->add(PrimitiveShape::Box, {0, 0, 0}, size, 0);
  auto& r = g.addComponent<platform::MeshRenderer>(mesh, mat);
  r.castShadows = false;
  // The controller shows a lamp by activating its object, so each one starts inactive.
  g.setActive(false);
  return engine::Ref<engine::GameObject>(g);
}

// Indicator, head, brake and reverse lamps at the corners of the body, and the controller that
// switches them and plays the vehicle's sounds.
void addLights(engine::GameObject& root, const engine::VehicleDefinition& d) {
  // The clips are set before the boat check, so a boat has its sounds but leaves here with empty
  // lamp lists.
  auto& lc = root.addComponent<LightController>();
  lc.reverseClip = platform::AudioClips::find("Reverse");
  lc.brakeClip = platform::AudioClips::find("BrakeSqueal");
  lc.hornClip = platform::AudioClips::find("Horn");
  lc.indicatorClip = platform::AudioClips::find("IndicatorTick");
  lc.lightsOnClip = platform::AudioClips::find("Click");
  lc.parkClip = platform::AudioClips::find("Chime");
  if (d.boat) return;
  const platform::Color amber{1.0f, 0.62f, 0.1f, 1}, white{1.0f, 0.97f, 0.85f, 1}, red{1.0f, 0.08f, 0.05f, 1};
  const vehicle_models::LampLayout l = vehicle_models::lampLayout(d);
  // Index 0 is the left side and 1 the right, in the lamp layout as in the names.
  for (int i = 0; i < 2; ++i) {
    const std::string s = i == 0 ? "L" : "R";
    auto& list = i == 0 ? lc.leftInd : lc.rightInd;
    list.push_back(lamp(root, "Indicator" + s + "Front", l.indicatorFront[i], l.indicatorSize, amber));
    list.push_back(lamp(root, "Indicator" + s + "Rear", l.indicatorRear[i], l.indicatorSize, amber));
    list.push_back(lamp(root, "Indicator" + s + "Side", l.indicatorSide[i], l.sideIndicatorSize, amber));
    lc.frontLights.push_back(lamp(root, "Headlight" + s, l.headlight[i], l.headlightSize, white));
    lc.BrakeLights.push_back(lamp(root, "BrakeLight" + s, l.brake[i], l.brakeSize, red));
    lc.ReverseLights.push_back(lamp(root, "ReverseLight" + s, l.reverse[i], l.reverseSize, white));
  }
  // The headlights light the road ahead as well.
  engine::Ref<engine::GameObject> beam =
      lamp(root, "HeadlightBeam", {0, l.headlight[0].y, l.headlight[0].z + 4.0f}, {0.01f, 0.01f, 0.01f}, white);
  // The beam is a tiny box on the centre line, 4 units ahead of the headlights, that serves to
  // carry the light. The light sits on the lamp's object and so goes on and off with it.
  auto& light = beam->addComponent<platform::Light>();
  light.type = platform::LightType::Point;
  light.range = 18.0f;
  light.intensity = 1.4f;
  light.shadows = false;
  // As a third entry beside the two headlights, the beam is switched together with them.
  lc.frontLights.push_back(beam);
}

// The model over the physical vehicle: the body, a wheel on each of the wheel objects the
// physics moves and spins (so the drawn wheels follow the simulated ones), the plates, and on
// a boat its wake.
void addVehicleModel(engine::GameObject& root, const engine::VehicleDefinition& def, engine::Vec4 paint,
                     std::optional<float> waterLevel) {
  const auto mats = vehicle_models::materials(paint);
  // A boat's hull and wake hang from a pivot that keeps them on the water.
  engine::Transform& holder =
      def.boat ? engine::GameObject::create("Hull", &root.transform()).transform() : root.transform();
  engine::GameObject& model = engine::GameObject::create("Model", &holder);
  auto& r = model.addComponent<platform::MeshRenderer>();
  r.setMesh(vehicle_models::bodyMesh(def));
  r.setMaterials(mats);
  if (def.boat) {
    vehicle_models::addBoatWake(root, holder, def);
    // Without a water level the hull gets no HullFloat and stays where the root puts it.
    if (waterLevel) {
      auto& f = root.addComponent<HullFloat>();
      f.hull = holder;
      f.waterLevel = *waterLevel;
      f.waterline = vehicle_models::boatWaterline(def);
    }
    // A boat has no wheels or plates to draw.
    return;
  }
  // One mesh serves all four wheels, sized by the physical radius so that the drawn tyre meets the
  // ground where the simulated one does.
  const auto wheel = vehicle_models::wheelMesh(def.wheelRadius, 0.38f);
  for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    engine::Transform* t = root.transform().find(name);
    // A wheel the physical vehicle lacks is simply not drawn.
    if (!t) continue;
    auto& wr = t->gameObject().addComponent<platform::MeshRenderer>();
    wr.setMesh(wheel);
    wr.setMaterials(mats);
  }
  vehicle_models::addPlates(root.transform(), def, mats[vehicle_models::Plate]);
}

} // namespace

engine::GameObject& buildPlayerVehicle(engine::VehicleKind kind, engine::Vec4 paint, const PassengerSideLayout& layout,
                                       std::optional<float> waterLevel) {
  return buildPlayerVehicle(engine::vehicleDefinition(kind), paint, layout, waterLevel);
}

engine::GameObject& buildPlayerVehicle(const engine::VehicleDefinition& def, engine::Vec4 paint,
                                       const PassengerSideLayout& layout, std::optional<float> waterLevel) {
  // The kind is read from the definition, so one rescaled by vehicleDefinitionOf still gets the
  // horn or water cannon of its kind below.
  const engine::VehicleKind kind = def.kind;
  engine::GameObject& root = engine::buildVehicle(def);
  // The AI cars' rays look for the player's vehicle on its own layer.
  traffic::defineTrafficLayers();
  // The layers have to be defined before they are used here. Both the root and its "Body" child
  // are put on the player's layer, so that a ray can find the vehicle by either.
  root.setLayer(traffic::kPlayerVehicleLayer);
  if (engine::Transform* body = root.transform().find("Body"))
    body->gameObject().setLayer(traffic::kPlayerVehicleLayer);
  addVehicleModel(root, def, paint, waterLevel);
  addLights(root, def);
  root.addComponent<hitDetect>(); // the level flow hands it its references at the spawn
  if (!def.boat) addBlobShadow(root, {def.width, def.length}, root.getComponent<engine::VehiclePhysics>());
  // The seats, door and passenger paths; boarding fills the seat count the driving rules read.
  addPassengerSide(root, def, layout);
  if (kind == engine::VehicleKind::Bus || kind == engine::VehicleKind::SchoolBus) addRandomHorn(root);
  if (kind == engine::VehicleKind::FireTruck) addWaterCannon(root, def);
  return root;
}

engine::TemplateRef playerVehicleTemplate(engine::VehicleKind kind, engine::Vec4 paint,
                                          const PassengerSideLayout& layout, std::optional<float> waterLevel) {
  // The kind, paint, layout and water level are captured by value because the template may run
  // long after the caller's variables are gone. Each run builds a new vehicle.
  return engine::makeTemplate(engine::vehicleDefinition(kind).name,
                              [kind, paint, layout, waterLevel]() -> engine::GameObject& {
                                return buildPlayerVehicle(kind, paint, layout, waterLevel);
                              });
}

void addPlayerVehicleTemplates(GameControllerScript& gc, const PassengerSideLayout& layout,
                               std::optional<float> waterLevel) {
  gc.schoolBusPrefab = playerVehicleTemplate(engine::VehicleKind::SchoolBus, {0.98f, 0.78f, 0.1f, 1}, layout);
  gc.FireBigadeTruckPrefab = playerVehicleTemplate(engine::VehicleKind::FireTruck, {0.82f, 0.1f, 0.1f, 1}, layout);
  // Only the boat is given the water level; the others run on wheels and have no use for it.
  gc.boatPrefab = playerVehicleTemplate(engine::VehicleKind::Boat, {0.86f, 0.2f, 0.1f, 1}, layout, waterLevel);
  gc.TruckPrefab = playerVehicleTemplate(engine::VehicleKind::Truck, {0.18f, 0.42f, 0.78f, 1}, layout);
  const engine::Vec4 busPaints[] = {{0.97f, 0.55f, 0.1f, 1}, {0.15f, 0.55f, 0.85f, 1}, {0.2f, 0.65f, 0.35f, 1}};
  // Both arrays receive the paints in the same order, so an index means the same colour in each.
  // The entries are appended, so a second call on the same controller would double them.
  for (const auto& paint : busPaints) {
    gc.vehicleArrayRoot.push_back(playerVehicleTemplate(engine::VehicleKind::Bus, paint, layout));
    gc.vehicleArrayParking.push_back(playerVehicleTemplate(engine::VehicleKind::Bus, paint, layout));
  }
}

engine::VehicleDefinition vehicleDefinitionOf(const content::VehicleEntry& entry) {
  // Any model other than SchoolBus starts from the city bus.
  engine::VehicleDefinition def = engine::vehicleDefinition(
      entry.model == content::VehicleModel::SchoolBus ? engine::VehicleKind::SchoolBus : engine::VehicleKind::Bus);
  const float length = entry.size.length, width = entry.size.width, height = entry.size.height;
  // The size values are factors, not metres. Wheelbase goes with length and track with width,
  // which keeps the wheels in place under the resized body; the wheel radius is left alone.
  def.length *= length;
  def.wheelbase *= length;
  def.width *= width;
  def.track *= width;
  def.height *= height;
  def.centerOfMassHeight *= height;
  def.frontalArea *= width * height;
  // A bigger body weighs more; the handling preset then sets the character.
  def.mass *= length * width * entry.handling.mass;
  def.engineTorque *= entry.handling.torque;
  def.maximumSpeed *= entry.handling.topSpeed;
  def.brakeTorque *= entry.handling.brakes;
  return def;
}

std::vector<engine::TemplateRef> selectableVehicleTemplates(const content::VehicleList& list,
                                                            const PassengerSideLayout& layout) {
  std::vector<engine::TemplateRef> out;
  for (const content::VehicleEntry& entry : list.vehicles) {
    const engine::VehicleDefinition def = vehicleDefinitionOf(entry);
    const engine::Vec4 paint{entry.paint.r, entry.paint.g, entry.paint.b, entry.paint.a};
    // Taken before the push, the size is the index this entry is about to get, so the ID matches
    // both the template's place and the entry's place in the list.
    const int vehicleID = static_cast<int>(out.size());
    // The definition and paint are copied into the template, which therefore does not depend on
    // the list staying alive.
    out.push_back(engine::makeTemplate(entry.name, [def, paint, layout, vehicleID]() -> engine::GameObject& {
      // Driven in the look it was given in the garage.
      engine::GameObject& vehicle = buildPlayerVehicle(def, paint, layout);
      // The customizations go on last because they need the finished vehicle to attach to.
      garage_parts::addCustomizations(vehicle, def, vehicleID, paint);
      return vehicle;
    }));
  }
  return out;
}

const content::VehicleList& selectableVehicleList() {
  // Loaded on the first call. If loading throws, the static stays unset and the next call tries
  // again.
  static const content::VehicleList list = content::loadVehicleList(content::contentPath("vehicles/vehicles.json"));
  return list;
}

} // namespace scenes
