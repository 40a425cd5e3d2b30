#pragma once
// Things placed beside or on the roads, each by id, position and yaw, for every level or for
// one level only: the fuel stations (content/world/fuel_stations.json, "stations") and the
// fire truck's fire stops and hydrants (content/world/fire_stops.json, "fireStops", "hydrants"). Loading fails with the
// file, the record and the field of anything wrong.

#include <array>
#include <string>
#include <vector>

namespace content {

struct RoadsidePlacement {
  std::string id;
  std::array<float, 3> position{0, 0, 0};
  float yaw = 0; // degrees
  // -1: there in every level. A level number: there only in that level (on its route's lane,
  // yaw along the lane).
  int level = -1;
};

// A fuel station's position is the centre of its forecourt, where the pump's trigger is; a
// roadside station faces its road along its -z side.
using FuelStationRecord = RoadsidePlacement;

// The records of the array `key` of the file; `levelRequired` makes "level" a required field.
std::vector<RoadsidePlacement> loadRoadsidePlacements(const std::string& path, const char* key, bool levelRequired);
// The same from JSON text already read (named `file` in errors).
std::vector<RoadsidePlacement> parseRoadsidePlacements(const std::string& text, const std::string& file,
                                                       const char* key, bool levelRequired);

inline std::vector<FuelStationRecord> loadFuelStations(const std::string& path) {
  return loadRoadsidePlacements(path, "stations", false);
}
// Every fire stop belongs to one fire truck level.
inline std::vector<RoadsidePlacement> loadFireStops(const std::string& path) {
  return loadRoadsidePlacements(path, "fireStops", true);
}

// Every hydrant (a hold-to-fill task for the fire truck) belongs to one level.
inline std::vector<RoadsidePlacement> loadHydrants(const std::string& path) {
  return loadRoadsidePlacements(path, "hydrants", true);
}

} // namespace content
