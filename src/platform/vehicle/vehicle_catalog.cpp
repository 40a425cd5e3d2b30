/*
 * Keeps a table of vehicle data and turns an entry into a drivable object tree. The builder sets
 * up the rigid body first, then the collision box, the drive settings and the wheels, each wheel
 * paired with an object that shows it. A template wraps the builder, so a vehicle can be made
 * later from the same table entry.
 */
#include "platform/vehicle/vehicle_catalog.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics.h"
#include "platform/vehicle/vehicle_component.h"

namespace engine {

// Built on the first call and kept until the program ends; vehicleTemplate relies on this when its
// builder holds a reference to an element.
const std::vector<VehicleDefinition>& vehicleDefinitions() {
  // Sizes and masses of real vehicles of each kind (laden city bus about 12-14 t, 12 m long).
  static const std::vector<VehicleDefinition> defs = {
      {VehicleKind::Bus,
       "Bus",
       12500,
       12.0f,
       2.55f,
       3.2f,
       6.0f,
       2.1f,
       0.5f,
       0.35f,
       0.9f,
       1250,
       9000,
       90,
       2600,
       {3.4f, 1.9f, 1.4f, 1.0f, 0.75f, 0.62f},
       4.1f,
       8.0f,
       0.7f,
       false},
      {VehicleKind::SchoolBus,
       "SchoolBus",
       10500,
       10.5f,
       2.45f,
       3.1f,
       5.5f,
       2.0f,
       0.48f,
       0.35f,
       0.9f,
       950,
       8000,
       80,
       2600,
       {3.5f, 2.0f, 1.4f, 1.0f, 0.78f},
       4.3f,
       7.5f,
       0.72f,
       false},
      {VehicleKind::Truck,
       "Truck",
       9000,
       8.5f,
       2.5f,
       3.5f,
       5.0f,
       2.0f,
       0.5f,
       0.4f,
       1.0f,
       1000,
       8000,
       85,
       2500,
       {4.0f, 2.3f, 1.5f, 1.1f, 0.85f, 0.7f},
       4.3f,
       8.5f,
       0.8f,
       false},
      {VehicleKind::FireTruck,
       "FireTruck",
       15000,
       10.0f,
       2.5f,
       3.3f,
       5.2f,
       2.05f,
       0.55f,
       0.4f,
       1.0f,
       1650,
       11000,
       100,
       2500,
       {3.6f, 2.1f, 1.45f, 1.05f, 0.8f, 0.66f},
       4.2f,
       8.3f,
       0.75f,
       false},
      {VehicleKind::Boat,  "Boat", 3500, 8.0f, 2.8f, 1.6f, 5.0f, 2.0f, 0.45f, 0.3f, 0.5f, 650, 3000, 45, 3500,
       {2.5f, 1.6f, 1.1f}, 3.0f,   4.0f, 0.9f, true},
  };
  return defs;
}

const VehicleDefinition& vehicleDefinition(VehicleKind kind) {
  for (const auto& d : vehicleDefinitions())
    if (d.kind == kind) return d;
  // A kind with no entry gets the first definition, the bus.
  return vehicleDefinitions().front();
}

GameObject& buildVehicle(const VehicleDefinition& def) {
  GameObject& root = GameObject::create(def.name);
  root.setTag("Player");
  auto& rb = root.addComponent<Rigidbody>();
  rb.setMass(def.mass);
  rb.setCenterOfMass({0, def.centerOfMassHeight, 0});
  rb.setAngularDrag(0.1f);

  GameObject& body = GameObject::create("Body", &root.transform());
  body.setTag("Player");
  const float bodyHeight = def.height - def.groundClearance;
  // The root's origin lies at road level, so the box is lifted by the clearance. For the bus, 3.2
  // - 0.35 gives a box 2.85 m high, centred at 0.35 + 1.425 = 1.775 m.
  body.transform().setLocalPosition({0, def.groundClearance + bodyHeight * 0.5f, 0});
  body.addComponent<BoxCollider>(Vec3(def.width, bodyHeight, def.length)).setFriction(0.3f);

  GameObject& com = GameObject::create("CenterOfMass", &root.transform());
  com.transform().setLocalPosition({0, def.centerOfMassHeight, 0});

  auto& v = root.addComponent<VehiclePhysics>();
  v.engineTorque = def.engineTorque;
  v.brakeTorque = def.brakeTorque;
  v.maximumSpeed = def.maximumSpeed;
  v.maxRpm = def.maxRpm;
  v.gearbox.ratios = def.gearRatios;
  v.gearbox.finalDrive = def.finalDrive;
  v.frontalArea = def.frontalArea;
  v.dragCoefficient = def.dragCoefficient;
  v.isBoat = def.boat;
  v.towPoint = {0, 0.8f, -def.length * 0.5f - 0.3f};
  // The speed the top gear reaches at the rev limit.
  const float top = def.gearRatios.back() * def.finalDrive;
  // Engine rpm over the overall ratio gives wheel rpm, then rad/s, m/s and km/h. For the bus: 2600
  // / 2.542 = 1023 rpm, 107 rad/s, 53.6 m/s, about 193 km/h, far above its maximumSpeed of 90.
  v.baseTopSpeed = def.maxRpm / top * 2.0f * kPi / 60.0f * def.wheelRadius * 3.6f;
  if (def.boat) {
    // Pontoons: soft, long travel, so the hull bobs.
    v.suspension.restLength = 0.5f;
    v.suspension.travel = 0.45f;
    v.suspension.stiffness = 15.0f;
    v.fuelConsumption = 0.003f;
  }
  const float front = def.wheelbase * 0.5f, rear = -def.wheelbase * 0.5f;
  const struct {
    const char* name;
    float x, z;
    bool front;
  } corners[] = {{"WheelFL", -def.track * 0.5f, front, true},
                 {"WheelFR", def.track * 0.5f, front, true},
                 {"WheelRL", -def.track * 0.5f, rear, false},
                 {"WheelRR", def.track * 0.5f, rear, false}};
  // Front wheels go in first and rear wheels last. The drive code takes the wheelbase from the
  // first and last entries, so this order must stay.
  for (const auto& c : corners) {
    WheelSetup w;
    w.name = c.name;
    // One wheel radius above the origin, so the tyre's lowest point touches road level.
    w.position = {c.x, def.wheelRadius, c.z};
    w.radius = def.wheelRadius;
    w.front = c.front;
    w.steered = c.front;
    w.powered = !c.front;
    GameObject& visual = GameObject::create(c.name, &root.transform());
    visual.transform().setLocalPosition(w.position);
    w.visual = Ref<Transform>(&visual.transform());
    v.wheels.push_back(w);
  }
  v.customHandling = handlingFor(VehicleBehaviourPreset::Simulator);
  return root;
}

TemplateRef vehicleTemplate(VehicleKind kind) {
  const VehicleDefinition& def = vehicleDefinition(kind);
  return makeTemplate(def.name, [&def]() -> GameObject& { return buildVehicle(def); });
}

} // namespace engine
