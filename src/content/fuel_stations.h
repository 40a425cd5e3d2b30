#pragma once
// The fuel stations beside the career roads (content/world/fuel_stations.json): where each
// stands and which way its forecourt faces the road. Loading fails with the file, the record
// and the field of anything wrong.

#include <array>
#include <string>
#include <vector>

namespace content {

struct FuelStationRecord {
  std::string id;
  std::array<float, 3> position{0, 0, 0}; // the forecourt's centre, where the pump's trigger is
  float yaw = 0;                          // degrees; the station faces its road along its -z side
  // -1: a station beside the road, open in every level. A level number: a pump on the lane of
  // that level's route (yaw along the lane), there only in that level, where the bus must stop.
  int level = -1;
};

std::vector<FuelStationRecord> loadFuelStations(const std::string& path);
// The same from JSON text already read (named `file` in errors).
std::vector<FuelStationRecord> parseFuelStations(const std::string& text, const std::string& file);

} // namespace content
