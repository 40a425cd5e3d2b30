#pragma once
// The parking lots of the parking levels (content/world/parking_lots.json): each lot is a
// paved floor with its obstacles (cones, barriers, parked cars, kerbs) and, in a multi-storey
// car park, its decks and ramps. Errors name the file, the record and the field, e.g.
// `world/parking_lots.json: lots[2].items[4].kind: must be one of cone, barrier, car, kerb, wall`.

#include <array>
#include <string>
#include <vector>

namespace content {

enum class ParkingItemKind { Cone, Barrier, Car, Kerb, Wall };

struct ParkingItem {
  ParkingItemKind kind = ParkingItemKind::Cone;
  std::array<float, 3> position{};
  float yaw = 0.0f;
  float length = 0.0f; // kerbs and walls: metres along their yaw (0: the kind's own size)
  int model = 0;       // parked cars: which traffic car model
};

// A deck of a multi-storey car park: a floor at a height, and a ramp up to it.
struct ParkingDeck {
  std::array<float, 3> center{};
  std::array<float, 2> size{};
  std::array<float, 3> rampFoot{};
  float rampYaw = 0.0f;
  float rampLength = 20.0f;
};

struct ParkingLot {
  std::string id;
  int level = -1;         // the level played in this lot
  bool reverseIn = false; // its spot wants the vehicle reversed in
  std::array<float, 3> center{};
  std::array<float, 2> size{};
  std::vector<ParkingItem> items;
  std::vector<ParkingDeck> decks;
  // Points the lane passes before it turns onto the spot's own axis (angled and kerbside
  // spots), in driving order.
  std::vector<std::array<float, 3>> approach;
};

struct ParkingLots {
  std::vector<ParkingLot> lots;
};

ParkingLots readParkingLots(const std::string& path, const std::string& name);
// Reads content/world/parking_lots.json.
ParkingLots loadParkingLots();

} // namespace content
