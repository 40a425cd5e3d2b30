/*
 * Reads the fuel station list from a file or from text already in memory, both through one routine
 * that checks each record in file order. The first wrong value throws a ContentError, so no
 * partial list is returned.
 */
#include "content/fuel_stations.h"

#include <cmath>
#include <set>

#include "content/json_reader.h"

namespace content {

namespace {

constexpr float kWorldReach = 1.0e5f; // metres: anything further is a typing slip

std::vector<FuelStationRecord> readStations(const nlohmann::json& doc, const std::string& file) {
  const Field root(doc, file, "");
  const Field list = root["stations"];
  std::vector<FuelStationRecord> out;
  std::set<std::string> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    const Field s = list.at(i);
    FuelStationRecord r;
    r.id = s["id"].asString();
    if (r.id.empty()) s["id"].fail("must not be empty");
    // The insert both records the id and reports whether it was new, so the error names the later
    // of two stations sharing an id.
    if (!ids.insert(r.id).second) s["id"].fail("\"" + r.id + "\" is used by another station");
    r.position = s["position"].asVec3();
    for (float c : r.position)
      if (!std::isfinite(c) || std::fabs(c) > kWorldReach) s["position"].fail("must lie within the world");
    r.yaw = s.has("yaw") ? static_cast<float>(s["yaw"].asNumber(-360.0, 360.0)) : 0.0f;
    // Without the key the level stays -1, open everywhere. The file cannot write -1 itself,
    // because the accepted range starts at 0.
    if (s.has("level")) r.level = s["level"].asInt(0, 1000000);
    out.push_back(r);
  }
  return out;
}

} // namespace

std::vector<FuelStationRecord> loadFuelStations(const std::string& path) {
  return readStations(readJsonFile(path), path);
}

std::vector<FuelStationRecord> parseFuelStations(const std::string& text, const std::string& file) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file + ": " + e.what());
  }
  return readStations(doc, file);
}

} // namespace content
