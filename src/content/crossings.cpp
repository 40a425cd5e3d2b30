/*
 * Reads crossing records out of JSON and refuses the whole document at the first wrong value, so a
 * caller gets either a complete list or a ContentError. Loading from a path and parsing from text
 * differ only in how they obtain the document; both then pass through the same record checks.
 * Single fields are checked as they are read, and rules that span several fields or records once
 * those values are known.
 */
#include "content/crossings.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "content/json_reader.h"

namespace content {

namespace {

constexpr float kWorldReach = 1.0e5f;
constexpr int kMostLevels = 10000;

// A missing key keeps the fallback unchecked; a key that is present must hold 0.1 to 600, so no
// phase can be given as zero.
float seconds(const Field& record, const char* key, float fallback) {
  if (!record.has(key)) return fallback;
  return static_cast<float>(record[key].asNumber(0.1, 600.0));
}

float metres(const Field& record, const char* key, float fallback, double min, double max) {
  if (!record.has(key)) return fallback;
  return static_cast<float>(record[key].asNumber(min, max));
}

CrossingRecord readCrossing(const Field& c) {
  CrossingRecord r;
  r.id = c["id"].asString();
  if (r.id.empty()) c["id"].fail("must not be empty");
  const std::string kind = c["kind"].asString();
  if (kind == "railway")
    r.kind = CrossingKind::Railway;
  else if (kind == "drawbridge")
    r.kind = CrossingKind::Drawbridge;
  else
    c["kind"].fail("must be \"railway\" or \"drawbridge\", not \"" + kind + "\"");
  r.position = c["position"].asVec3();
  for (float v : r.position)
    if (!std::isfinite(v) || std::fabs(v) > kWorldReach) c["position"].fail("must lie within the world");
  r.roadYaw = static_cast<float>(c["roadYaw"].asNumber(-360.0, 360.0));
  const Field levels = c["levels"];
  if (levels.size() == 0) levels.fail("must name at least one level");
  std::set<int> seen;
  for (size_t i = 0; i < levels.size(); ++i) {
    const int level = levels.at(i).asInt(0, kMostLevels);
    // The set only detects repeats; the levels themselves keep the order of the file.
    if (!seen.insert(level).second) levels.at(i).fail("level " + std::to_string(level) + " is listed twice");
    r.levels.push_back(level);
  }
  // Passing the record's own value as the fallback keeps the defaults in the struct alone.
  r.roadHalfWidth = metres(c, "roadHalfWidth", r.roadHalfWidth, 2.0, 20.0);
  r.stopLine = metres(c, "stopLine", r.stopLine, 3.0, 40.0);
  r.approach = metres(c, "approach", r.approach, 10.0, 500.0);
  // Needs both values, since either may be a default: an approach of 30 and a stop line of 35 are
  // each in range, yet fail together.
  if (r.approach <= r.stopLine) c.failAt("approach", "must reach further than the stop line");
  r.reach = metres(c, "reach", r.reach, 10.0, 2000.0);
  // The 45 is written out here as well as in the record's default, so change both together.
  r.repeatSeconds = static_cast<float>(c.has("repeatSeconds") ? c["repeatSeconds"].asNumber(1.0, 3600.0) : 45.0);
  r.timings.warnSeconds = seconds(c, "warnSeconds", r.timings.warnSeconds);
  r.timings.lowerSeconds = seconds(c, "lowerSeconds", r.timings.lowerSeconds);
  r.timings.passSeconds = seconds(c, "passSeconds", r.timings.passSeconds);
  r.timings.raiseSeconds = seconds(c, "raiseSeconds", r.timings.raiseSeconds);
  // A vehicle that keeps waiting nearby must always see the crossing open between closings.
  if (r.repeatSeconds <= r.timings.total()) {
    char closing[32];
    std::snprintf(closing, sizeof closing, "%.1f", static_cast<double>(r.timings.total()));
    c.failAt("repeatSeconds", std::string("must be longer than one closing (") + closing + " s)");
  }
  return r;
}

std::vector<CrossingRecord> readCrossings(const nlohmann::json& doc, const std::string& file) {
  const Field list = Field(doc, file, "")["crossings"];
  std::vector<CrossingRecord> out;
  std::set<std::string> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    const Field c = list.at(i);
    CrossingRecord r = readCrossing(c);
    if (!ids.insert(r.id).second) c["id"].fail("\"" + r.id + "\" is used by another crossing");
    out.push_back(std::move(r));
  }
  return out;
}

} // namespace

// The temporary document lives until readCrossings returns, and the records hold copies of its
// values, so nothing points into it afterwards.
std::vector<CrossingRecord> loadCrossings(const std::string& path) { return readCrossings(readJsonFile(path), path); }

std::vector<CrossingRecord> parseCrossings(const std::string& text, const std::string& file) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file + ": " + e.what());
  }
  return readCrossings(doc, file);
}

} // namespace content
