/*
 * Reads rule zones from JSON into records, tests them against the levels and the road network, and
 * converts them into driving advice. Loading by path and parsing from text both end in readFile,
 * which runs each entry through a static field table whose last step checks rules that span
 * several fields. That stage knows nothing of levels or roads, so checkRuleZones has to be called
 * separately with both. turnIndicatorZones derives further records from the bus routes, and
 * adviceOf turns a single record into the form used while driving.
 */
#include "driving/rule_zones/rule_zone_records.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/json_reader.h"
#include "content/record_fields.h"
#include "content/route_path.h"
#include "core/game_controller_script.h"

namespace rule_zones {

namespace {

using content::Field;
using content::RecordFields;

// How far a zone's entry may lie from a level's lane and still be met on its route: the
// width of a junction, for a sign at the mouth of a side street.
constexpr float kRouteReach = 20.0f;
constexpr float kWorldReach = 1.0e5f;
// Only a coarse limit while reading; checkRuleZones later settles whether the level is in the
// list.
constexpr int kMostLevels = 10000;

const std::map<std::string, RuleZoneKind>& kindNames() {
  static const std::map<std::string, RuleZoneKind> names = {
      {"giveWay", RuleZoneKind::GiveWay},           {"noEntry", RuleZoneKind::NoEntry},
      {"doubleLine", RuleZoneKind::DoubleLine},     {"noStopping", RuleZoneKind::NoStopping},
      {"noOvertaking", RuleZoneKind::NoOvertaking}, {"headlights", RuleZoneKind::Headlights},
      {"indicator", RuleZoneKind::Indicator}};
  return names;
}

// A std::map iterates in key order, so the message names the kinds alphabetically, starting with
// doubleLine and giveWay.
std::string kindList() {
  std::string out;
  for (const auto& [name, kind] : kindNames()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

void readKind(const Field& f, RuleZoneRecord& r) {
  const std::string name = f.asString();
  const auto it = kindNames().find(name);
  // The next line relies on fail not returning, since an unknown name leaves the iterator at
  // end().
  if (it == kindNames().end()) f.fail("\"" + name + "\" is not a rule zone kind (" + kindList() + ")");
  r.kind = it->second;
}

void readLevels(const Field& f, RuleZoneRecord& r) {
  if (f.size() == 0) f.fail("must name at least one level");
  r.levels.clear();
  for (size_t i = 0; i < f.size(); ++i) {
    const int level = f.at(i).asInt(0, kMostLevels);
    // A repeated level is refused at its own element: [3, 5, 3] is reported at index 2, not on the
    // whole list.
    for (int seen : r.levels)
      if (seen == level) f.at(i).fail("level " + std::to_string(level) + " is named twice");
    r.levels.push_back(level);
  }
}

void readIndicate(const Field& f, RuleZoneRecord& r) {
  const std::string side = f.asString();
  if (side == "left")
    r.indicate = -1;
  else if (side == "right")
    r.indicate = 1;
  else
    f.fail("must be \"left\" or \"right\" (is \"" + side + "\")");
}

void withinWorld(const Field& f, const std::array<float, 3>& p) {
  // NaN needs the explicit isfinite test, because comparing it with kWorldReach is false and would
  // let it through. The limit holds per axis, height included.
  for (float c : p)
    if (!std::isfinite(c) || std::fabs(c) > kWorldReach) f.fail("must lie within the world");
}

const RecordFields<RuleZoneRecord>& zoneFields() {
  static const RecordFields<RuleZoneRecord> t =
      RecordFields<RuleZoneRecord>("rule zone")
          .required("id", &RuleZoneRecord::id)
          .field("kind", true, readKind, [](const RuleZoneRecord&, nlohmann::json&) {})
          .field("levels", true, readLevels, [](const RuleZoneRecord& r, nlohmann::json& o) { o["levels"] = r.levels; })
          .required("position", &RuleZoneRecord::position)
          .required("yaw", &RuleZoneRecord::yaw, {-360.0, 360.0})
          .required("length", &RuleZoneRecord::length, {1.0, 2000.0})
          .optional("halfWidth", &RuleZoneRecord::halfWidth, {0.5, 50.0})
          .field("indicate", false, readIndicate, [](const RuleZoneRecord&, nlohmann::json&) {})
          .optional("watch", &RuleZoneRecord::watch)
          .optional("watchRadius", &RuleZoneRecord::watchRadius, {1.0, 200.0})
          .optional("tunnel", &RuleZoneRecord::tunnel)
          .check([](const Field& f, const RuleZoneRecord& r) {
            if (r.id.empty()) f.failAt("id", "must not be empty");
            withinWorld(f["position"], r.position);
            const bool indicator = r.kind == RuleZoneKind::Indicator;
            // One comparison catches both mistakes: an indicator zone without a side, and another
            // kind with one.
            if (indicator != f.has("indicate"))
              f.failAt("indicate", indicator ? "is missing: an indicator zone names the side, \"left\" or \"right\""
                                             : "belongs to indicator zones only");
            const bool giveWay = r.kind == RuleZoneKind::GiveWay;
            // The two keys go together: a give-way zone needs both and other kinds may have
            // neither. The JSON key is tested rather than the value because the default watch
            // point 0, 0, 0 is itself a legal position.
            for (const char* key : {"watch", "watchRadius"})
              if (giveWay != f.has(key))
                f.failAt(key, giveWay ? "is missing: a give-way line watches the road with the right of way"
                                      : "belongs to give-way zones only");
            if (giveWay) withinWorld(f["watch"], r.watch);
            if (f.has("tunnel") && r.kind != RuleZoneKind::Headlights)
              f.failAt("tunnel", "belongs to headlights zones only");
          });
  return t;
}

const RecordFields<TurnIndicatorSettings>& turnFields() {
  static const RecordFields<TurnIndicatorSettings> t =
      RecordFields<TurnIndicatorSettings>("turn indicator setting")
          .required("before", &TurnIndicatorSettings::before, {5.0, 200.0})
          .required("until", &TurnIndicatorSettings::until, {0.0, 100.0})
          .optional("halfWidth", &TurnIndicatorSettings::halfWidth, {0.5, 20.0})
          .check([](const Field& f, const TurnIndicatorSettings& s) {
            // A derived zone is before minus until metres long, so this keeps its length above
            // zero: 40 and 8 give 32, while 40 and 40 are refused.
            if (s.until >= s.before) f.failAt("until", "must be less than \"before\"");
          });
  return t;
}

RuleZoneFile readFile(const nlohmann::json& doc, const std::string& file) {
  const Field root(doc, file, "");
  // Refusing unknown keys means a misspelt "turnIndicator" raises an error instead of silently
  // leaving the derived zones off.
  for (const std::string& key : root.keys())
    if (key != "zones" && key != "turnIndicators") root.failAt(key.c_str(), "is not a field of the rule zone file");
  RuleZoneFile out;
  const Field list = root["zones"];
  std::set<std::string> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    const Field f = list.at(i);
    RuleZoneRecord r = zoneFields().read(f);
    // insert reports false for an id already in the set, so the error falls on the later of the
    // two zones.
    if (!ids.insert(r.id).second) f["id"].fail("\"" + r.id + "\" is used by another rule zone");
    r.where = "zones[" + std::to_string(i) + "]";
    out.zones.push_back(std::move(r));
  }
  if (root.has("turnIndicators")) {
    out.turnIndicators = turnFields().read(root["turnIndicators"]);
    // The presence of the block is the switch; without it turnIndicatorZones returns an empty
    // list.
    out.turnIndicators.enabled = true;
  }
  return out;
}

engine::Vec3 flat(const std::array<float, 3>& p) { return {p[0], 0, p[2]}; }

// Shortest ground-plane distance from p to the polyline. p must already be flattened, as the
// segments are placed at height 0. A line of fewer than two points has no segment and yields 1e30,
// which checkRuleZones then treats as off the route.
float distanceToLine(const engine::Vec3& p, const std::vector<content::RoutePoint>& line) {
  float best = 1e30f;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const engine::Vec3 a = flat(line[i].position), b = flat(line[i + 1].position);
    const engine::Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // t is the foot of the perpendicular as a fraction of the segment, clamped so that a point
    // past an end is measured to that end. For a segment from x 0 to x 10 and p at x 13, z 4, t
    // drops from 1.3 to 1 and the distance is 5. Coinciding points would divide by zero, so t
    // stays 0.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, engine::magnitude(p - (a + ab * t)));
  }
  return best;
}

// The road's direction leaving `node` (its first or last segment, turned to point away).
engine::Vec3 leaving(const content::Road& road, const std::string& node) {
  // Needs at least two points, which turnIndicatorZones checks before calling. A node other than
  // road.from is taken as the far end without a test.
  const auto& pts = road.points;
  const bool fromHere = road.from == node;
  const auto& a = fromHere ? pts.front() : pts.back();
  const auto& b = fromHere ? pts[1] : pts[pts.size() - 2];
  return engine::normalizedOrZero(flat(b) - flat(a));
}

// Matches a road in either direction; if several join the same two nodes, the first in the network
// is returned.
const content::Road* roadBetween(const content::RoadNetwork& net, const std::string& a, const std::string& b) {
  for (const content::Road& r : net.roads)
    if ((r.from == a && r.to == b) || (r.from == b && r.to == a)) return &r;
  return nullptr;
}

} // namespace

RuleZoneFile loadRuleZones(const std::string& path) { return readFile(content::readJsonFile(path), path); }

RuleZoneFile parseRuleZones(const std::string& text, const std::string& file) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The parser does not know the file name, so its error is rethrown with the name in front.
    throw content::ContentError(file + ": " + e.what());
  }
  return readFile(doc, file);
}

LevelKind levelKind(const content::LevelRecord& level) {
  // The order decides when several tests match: boat wins over fire truck, and both win over the
  // old truck range, which includes both its ends.
  if (level.instanBoadAtStart) return LevelKind::Boat;
  if (level.isFireTruckLevel) return LevelKind::FireTruck;
  if (level.index >= GameControllerScript::kOldTruckFirstLevel &&
      level.index <= GameControllerScript::kOldTruckLastLevel)
    return LevelKind::OldTruck;
  return LevelKind::Bus;
}

void checkRuleZones(const RuleZoneFile& zones, const content::LevelList& list, const content::RoadNetwork& net,
                    const std::string& file) {
  // Lanes are built on first use and kept by level, so zones sharing a level do not compute its
  // lane again.
  std::map<int, std::vector<content::RoutePoint>> lanes;
  for (const RuleZoneRecord& z : zones.zones)
    for (size_t i = 0; i < z.levels.size(); ++i) {
      const int level = z.levels[i];
      const std::string where = file + ": " + z.where + ".levels[" + std::to_string(i) + "]: ";
      // Must precede the lookup below. Negative levels are not tested here because readLevels
      // refuses them.
      if (level >= static_cast<int>(list.levels.size()))
        throw content::ContentError(where + "level " + std::to_string(level) + " is not a level of the list");
      const content::LevelRecord& record = list.levels[static_cast<size_t>(level)];
      if (levelKind(record) == LevelKind::Boat)
        throw content::ContentError(where + "level " + std::to_string(level) +
                                    " is a boat level: the road rules do not apply on the water");
      auto it = lanes.find(level);
      if (it == lanes.end()) it = lanes.emplace(level, content::routeLane(net, record.route)).first;
      // Only the entry point is measured; the zone's yaw and length are not compared with the
      // route.
      if (distanceToLine(flat(z.position), it->second) > kRouteReach)
        throw content::ContentError(where + "the zone's position is not on the route of level " +
                                    std::to_string(level));
    }
}

std::vector<RuleZoneRecord> turnIndicatorZones(const TurnIndicatorSettings& s, const content::LevelList& list,
                                               const content::RoadNetwork& net) {
  std::vector<RuleZoneRecord> out;
  if (!s.enabled) return out;
  // Counts road ends per node: 2 where one road runs on into another, 3 at a T-junction.
  std::map<std::string, int> roadsAt;
  for (const content::Road& r : net.roads) ++roadsAt[r.from], ++roadsAt[r.to];
  for (const content::LevelRecord& level : list.levels) {
    if (levelKind(level) != LevelKind::Bus) continue;
    const auto& nodes = level.route;
    // The first and last nodes are left out because a turn needs a road in and a road out.
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
      if (roadsAt[nodes[i]] < 3) continue; // a bend of one road, not a junction
      const content::Road* in = roadBetween(net, nodes[i - 1], nodes[i]);
      const content::Road* next = roadBetween(net, nodes[i], nodes[i + 1]);
      const content::RoadNode* at = net.node(nodes[i]);
      if (!in || !next || !at || in->points.size() < 2 || next->points.size() < 2) continue;
      // leaving points away from the junction, back along the road driven in on, so it is negated
      // to give the travel direction.
      const engine::Vec3 heading = leaving(*in, nodes[i]) * -1.0f;
      const engine::Vec3 out2 = leaving(*next, nodes[i]);
      const engine::Vec3 right{heading.z, 0, -heading.x};
      // With unit vectors this is the sine of the turn angle, positive to the right. The 0.5 limit
      // drops turns under 30 degrees, and also near reversals of more than 150.
      const float side = glm::dot(out2, right);
      if (std::fabs(side) < 0.5f) continue; // straight on
      RuleZoneRecord z;
      z.kind = RuleZoneKind::Indicator;
      z.id = "turn-" + std::to_string(level.index) + "-" + nodes[i];
      z.levels = {level.index};
      z.indicate = side > 0 ? 1 : -1;
      const engine::Vec3 centre = flat(at->position) + right * content::kLaneOffset;
      // Driving along +z to a junction at z 200 with before 40 and until 8, the zone starts at z
      // 160 and runs 32 metres to z 192. The line is shifted right into the driven lane, and the
      // height is the junction's own.
      const engine::Vec3 entry = centre - heading * s.before;
      z.position = {entry.x, at->position[1], entry.z};
      // The inverse of yawDirection: a heading along +x gives 90 degrees.
      z.yaw = std::atan2(heading.x, heading.z) * engine::kRad2Deg;
      z.length = s.before - s.until;
      z.halfWidth = s.halfWidth;
      z.where = "turnIndicators (level " + std::to_string(level.index) + ", " + nodes[i] + ")";
      out.push_back(std::move(z));
    }
  }
  return out;
}

engine::Vec3 yawDirection(float yawDegrees) {
  const float y = yawDegrees * engine::kDeg2Rad;
  return {std::sin(y), 0, std::cos(y)};
}

// At most one of the five flags is set, following the kind. Give-way and indicator zones set none
// and are told apart by kind, the latter with its side in indicate.
RuleZoneAdvice adviceOf(const RuleZoneRecord& r) {
  RuleZoneAdvice a;
  a.kind = r.kind;
  a.entry = {r.position[0], r.position[1], r.position[2]};
  a.direction = yawDirection(r.yaw);
  a.length = r.length;
  a.halfWidth = r.halfWidth;
  a.indicate = r.indicate;
  a.headlights = r.kind == RuleZoneKind::Headlights;
  a.noStopping = r.kind == RuleZoneKind::NoStopping;
  a.noOvertaking = r.kind == RuleZoneKind::NoOvertaking;
  a.keepRight = r.kind == RuleZoneKind::DoubleLine;
  a.forbidden = r.kind == RuleZoneKind::NoEntry;
  return a;
}

} // namespace rule_zones
