/*
 * Reads an array of placed things from JSON, either from a file or from text already in memory.
 * Both entry points end in the same reader, so both apply the same checks, and the file name is
 * carried along only to label errors. Records keep the order of the array.
 */
#include "content/roadside_placements.h"

#include <cmath>
#include <set>

#include "content/json_reader.h"

namespace content {

namespace {

constexpr float kWorldReach = 1.0e5f; // metres: anything further is a typing slip
constexpr int kMostLevels = 10000;

std::vector<RoadsidePlacement> readPlacements(const nlohmann::json& doc, const std::string& file, const char* key,
                                              bool levelRequired) {
  const Field root(doc, file, "");
  const Field list = root[key];
  std::vector<RoadsidePlacement> out;
  // Ids need to be unique only within this one array, as the set is made anew on each call.
  std::set<std::string> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    const Field s = list.at(i);
    RoadsidePlacement r;
    r.id = s["id"].asString();
    if (r.id.empty()) s["id"].fail("must not be empty");
    if (!ids.insert(r.id).second) s["id"].fail("\"" + r.id + "\" is used by another record");
    r.position = s["position"].asVec3();
    // Each axis is tested on its own, height included. The finite test is needed because a NaN
    // would pass the distance comparison.
    for (float c : r.position)
      if (!std::isfinite(c) || std::fabs(c) > kWorldReach) s["position"].fail("must lie within the world");
    r.yaw = s.has("yaw") ? static_cast<float>(s["yaw"].asNumber(-360.0, 360.0)) : 0.0f;
    // With a required level the field is read even when absent, so -1 cannot slip through as
    // "every level"; otherwise an absent level keeps -1.
    if (levelRequired || s.has("level")) r.level = s["level"].asInt(0, kMostLevels);
    out.push_back(r);
  }
  return out;
}

} // namespace

std::vector<RoadsidePlacement> loadRoadsidePlacements(const std::string& path, const char* key, bool levelRequired) {
  return readPlacements(readJsonFile(path), path, key, levelRequired);
}

std::vector<RoadsidePlacement> parseRoadsidePlacements(const std::string& text, const std::string& file,
                                                       const char* key, bool levelRequired) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Rethrown as ContentError so that callers meet malformed text as the same type as other
    // content errors, with the file name in front.
    throw ContentError(file + ": " + e.what());
  }
  return readPlacements(doc, file, key, levelRequired);
}

} // namespace content
