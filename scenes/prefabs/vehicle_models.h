#pragma once
// Low-poly vehicle models built from primitives and triangle surfaces, in the showroom's style:
// painted bodies with window bands and pillars, wheel arches, bumpers, mirrors, lamp lenses,
// plates, and wheels with spokes so their roll shows. The showroom and the drivable vehicles
// both build from here; each model is sized from its vehicle definition.

#include <string>
#include <vector>

#include "platform/rendering.h"
#include "platform/vehicle_physics.h"

namespace scenes::vehicle_models {

// The material slots of every vehicle model. The first seven are the showroom's vehicle slots.
enum Slot {
  Paint,
  Glass,
  Rubber,
  Chrome,
  Headlight,
  TailLight,
  Trim,
  Plate,     // number plates
  White,     // stripes and the hull line
  Lens,      // clear lamp lenses, unlit
  RedLens,   // brake and tail lenses, unlit
  AmberLens, // indicator lenses, unlit
  Interior,  // the dark inside seen through arches and doorways
  Cargo,     // the box body of a truck
  Hull,      // a boat's bottom
  SlotCount
};

// The showroom's vehicle materials (body paint, glass, rubber, chrome, headlight, tail light,
// trim), the paint a private copy in that colour.
std::vector<platform::MaterialRef> showroomMaterials(platform::Color paint);
// All slots of a vehicle model.
std::vector<platform::MaterialRef> materials(platform::Color paint);

// Where a vehicle's lamps sit, in its object's space: the lenses of the model and the lamps the
// light controller switches are placed from the same corners. Left side first (x < 0).
struct LampLayout {
  engine::Vec3 headlight[2];
  engine::Vec3 brake[2];
  engine::Vec3 reverse[2];
  engine::Vec3 indicatorFront[2];
  engine::Vec3 indicatorRear[2];
  engine::Vec3 indicatorSide[2];
  engine::Vec3 headlightSize, brakeSize, reverseSize, indicatorSize, sideIndicatorSize;
};
LampLayout lampLayout(const engine::VehicleDefinition& def);

// The body of a vehicle (wheels and door are separate objects so they can move).
platform::MeshRef bodyMesh(const engine::VehicleDefinition& def);
// A wheel of that radius and tyre width, its axle along X.
platform::MeshRef wheelMesh(float radius, float width);
// The passenger door panel: frame (slot 0) and glass (slot 1), `height` tall.
platform::MeshRef doorMesh(float height, float width);

// A number plate with its text, facing along +Z (front) or -Z (rear), under `parent`.
engine::GameObject& addPlate(engine::Transform& parent, const std::string& text, engine::Vec3 at, bool rear,
                             const platform::MaterialRef& plateMaterial);

// The plate text of each kind of vehicle.
const char* plateText(engine::VehicleKind kind);

// Front and rear plates on the bumpers of a vehicle `root`.
void addPlates(engine::Transform& root, const engine::VehicleDefinition& def, const platform::MaterialRef& plate);

// A standing model of a land vehicle (body, wheels, plates) at a pose in the world, for scenes
// that show vehicles without driving them.
engine::GameObject& placeModel(const engine::VehicleDefinition& def, platform::Color paint, engine::Vec3 position,
                               float yawDegrees);

} // namespace scenes::vehicle_models
