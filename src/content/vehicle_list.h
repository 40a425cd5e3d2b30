#pragma once
// The player's vehicles as data (content/vehicles/vehicles.json), in vehicle-index order: the
// menu's showroom list and the gameplay scene's spawner read the same file, so the vehicle
// chosen in the menu is the one driven. Each vehicle names a body model, a paint, a size
// preset (scales of the model's length, width and height) and a handling preset (scales of
// its mass, engine torque, top speed and brakes), so vehicles look and drive differently.

#include <string>
#include <vector>

#include "content/record_fields.h"

namespace content {

enum class VehicleModel { Bus, SchoolBus };
// Their names in the file ("bus", "schoolBus"), in enum order.
const std::vector<std::string>& vehicleModelNames();

struct VehicleSizePreset {
  float length = 1, width = 1, height = 1;
};

struct VehicleHandlingPreset {
  float mass = 1, torque = 1, topSpeed = 1, brakes = 1;
};

struct VehicleEntry {
  std::string name;
  int price = 0; // cash
  VehicleModel model = VehicleModel::Bus;
  Rgba paint;
  std::string sizeName, handlingName;
  VehicleSizePreset size;         // resolved from sizeName
  VehicleHandlingPreset handling; // resolved from handlingName
};

struct VehicleList {
  std::string file;
  std::vector<VehicleEntry> vehicles;
};

// ContentError naming the file and the field for anything missing, unknown or out of range;
// a list without vehicles is refused (the showroom and the spawner need vehicle 0).
VehicleList loadVehicleList(const std::string& path);

} // namespace content
