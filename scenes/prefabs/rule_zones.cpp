/*
 * Turns rule zone records into scene objects. The records are checked first, then joined by the
 * indicator zones derived from the routes' turns. For each record a tunnel is built at most once,
 * and a zone object is built for each level listed, under that level's elements. A zone object
 * gets its paint and signs, then the component that fits its kind, and is configured last with the
 * advice made from the same record.
 */
#include "scenes/prefabs/rule_zones.h"

#include "content/json_reader.h"
#include "driving/rule_zones/rule_zone_kinds.h"
#include "platform/rendering.h"
#include "scenes/prefabs/road_signs.h"
#include "scenes/prefabs/rule_zone_tunnel.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;
using rule_zones::RuleZoneRecord;

namespace {

constexpr float kSignBeyondKerb = 1.5f;
// A lane-centred zone's sign stands past the lane's kerb.
constexpr float kLaneSignOffset = 4.0f;
constexpr float kTunnelSignBefore = 20.0f;

// For these kinds the sign's offset is measured from the lane's middle, so it can't be derived
// from the road's half width as for the others.
bool laneCentred(RuleZoneKind k) { return k == RuleZoneKind::GiveWay || k == RuleZoneKind::Indicator; }

// Shared by name across zones and levels; the colour counts just when the material is first
// created. The two yellow paints have separate names, so one can be recoloured without the other.
platform::MaterialRef paint(const char* name, platform::Color c) {
  if (auto m = platform::Materials::find(name)) return m;
  auto m = platform::Materials::create(name, c);
  m->depthOffset = 3;
  m->smoothness = 0.1f;
  return m;
}

// Markings lie flat on the road in the zone's frame (x right, z along the direction).
void markings(GameObject& zone, const RuleZoneRecord& r) {
  auto mesh = std::make_shared<platform::Mesh>("RuleZoneMarkings");
  platform::MaterialRef material;
  // Negative z lies before the entry, on the approach. A halfWidth of 1.75 puts dashes at x -1.45,
  // -0.55, 0.35 and 1.25; the next, at 2.15, is past the lane.
  if (r.kind == RuleZoneKind::GiveWay) {
    // The give-way line: short dashes across the lane, with the inverted triangle before it.
    for (float x = -r.halfWidth + 0.3f; x < r.halfWidth; x += 0.9f)
      mesh->add(PrimitiveShape::Box, {x, 0.03f, -0.2f}, {0.5f, 0.02f, 0.35f}, 0);
    for (float side : {-1.0f, 1.0f})
      mesh->add(PrimitiveShape::Box, {side * 0.55f, 0.03f, -5.0f}, {0.18f, 0.02f, 2.6f}, 0,
                engine::quatFromEuler({0, side * 12.0f, 0}));
    mesh->add(PrimitiveShape::Box, {0, 0.03f, -6.2f}, {1.3f, 0.02f, 0.2f}, 0);
    material = paint("GiveWayPaint", platform::colors::white);
  } else if (r.kind == RuleZoneKind::DoubleLine) {
    // Both lines straddle the zone's own axis, so the record's position has to lie on the road's
    // centre line. Boxes are centred, hence half the length in z to cover 0 to length.
    for (float x : {-0.18f, 0.18f})
      mesh->add(PrimitiveShape::Box, {x, 0.03f, r.length * 0.5f}, {0.12f, 0.02f, r.length}, 0);
    material = paint("DoubleLinePaint", {0.98f, 0.82f, 0.2f, 1});
  } else if (r.kind == RuleZoneKind::NoStopping) {
    // A yellow line along the kerb marks the whole stretch.
    mesh->add(PrimitiveShape::Box, {r.halfWidth - 0.3f, 0.03f, r.length * 0.5f}, {0.15f, 0.02f, r.length}, 0);
    material = paint("NoStoppingPaint", {0.98f, 0.82f, 0.2f, 1});
  } else {
    // Kinds without paint leave here, before the child object is created, so the zone gets no
    // empty Markings object.
    return;
  }
  GameObject& g = GameObject::create("Markings", &zone.transform());
  g.transform().setPosition({r.position[0], r.position[1], r.position[2]});
  g.transform().setEulerAngles({0, r.yaw, 0});
  auto& draw = g.addComponent<platform::MeshRenderer>();
  draw.setMesh(mesh);
  draw.setMaterials({material});
}

// A sign `along` metres from the entry, `right` metres to the right, facing `yaw`'s drivers.
void sign(GameObject& zone, const RuleZoneRecord& r, const char* name, float along, float right, float yaw) {
  // The side vector is the direction turned a quarter to the right: a direction of (0, 0, 1) gives
  // (1, 0, 0). A negative right therefore places the sign on the left. The offsets follow the
  // record's yaw, while the yaw argument turns just the plate.
  const Vec3 d = rule_zones::yawDirection(r.yaw), side{d.z, 0, -d.x};
  const Vec3 entry{r.position[0], r.position[1], r.position[2]};
  buildRoadSign(zone.transform(), name, entry + d * along + side * right, yaw, signForZone(r.kind, r.indicate));
}

void signs(GameObject& zone, const RuleZoneRecord& r) {
  // A halfWidth of 5 puts the sign 6.5 metres from the axis; a lane-centred zone uses 4 whatever
  // its width.
  const float kerb = laneCentred(r.kind) ? kLaneSignOffset : r.halfWidth + kSignBeyondKerb;
  switch (r.kind) {
  case RuleZoneKind::NoEntry:
    // Both sides of the one-way street's wrong end.
    sign(zone, r, "Sign", 0, kerb, r.yaw);
    sign(zone, r, "SignLeft", 0, -kerb, r.yaw);
    break;
  case RuleZoneKind::Headlights:
    // Before the stretch from either end.
    sign(zone, r, "Sign", -kTunnelSignBefore, kerb, r.yaw);
    // Oncoming drivers have the zone's left on their right, hence the negative offset and the half
    // turn. For a length of 60 this sign stands 80 metres along.
    sign(zone, r, "SignBack", r.length + kTunnelSignBefore, -kerb, r.yaw + 180.0f);
    break;
  case RuleZoneKind::GiveWay: sign(zone, r, "Sign", -1.0f, kerb, r.yaw); break;
  default: sign(zone, r, "Sign", 0, kerb, r.yaw);
  }
}

// The component's type decides how the zone judges. Kinds not named here fall to the indicator
// zone, so a new kind needs its own case, and perhaps its own fields as give-way has.
RuleZone& addZone(GameObject& g, const RuleZoneRecord& r) {
  switch (r.kind) {
  case RuleZoneKind::GiveWay: {
    auto& z = g.addComponent<GiveWayZone>();
    z.watch = {r.watch[0], r.watch[1], r.watch[2]};
    z.watchRadius = r.watchRadius;
    return z;
  }
  case RuleZoneKind::NoEntry: return g.addComponent<NoEntryZone>();
  case RuleZoneKind::DoubleLine: return g.addComponent<DoubleLineZone>();
  case RuleZoneKind::NoStopping: return g.addComponent<NoStoppingZone>();
  case RuleZoneKind::NoOvertaking: return g.addComponent<NoOvertakingZone>();
  case RuleZoneKind::Headlights: return g.addComponent<HeadlightsZone>();
  default: return g.addComponent<IndicatorZone>();
  }
}

engine::Transform& levelParent(const std::vector<engine::Ref<Level>>& levels, int level, const RuleZoneRecord& r,
                               const std::string& file) {
  // The tests run in this order on purpose: the range is checked before indexing, and the
  // reference before its elements are read. Levels count from 0, so a list of 3 accepts 0 to 2.
  if (level < 0 || level >= static_cast<int>(levels.size()) || !levels[static_cast<size_t>(level)] ||
      !levels[static_cast<size_t>(level)]->levelElements)
    throw content::ContentError(file + ": " + r.where + ": level " + std::to_string(level) +
                                " is not a level of the list");
  return levels[static_cast<size_t>(level)]->levelElements->transform();
}

} // namespace

RuleZone& buildRuleZone(engine::Transform& parent, const RuleZoneRecord& r) {
  GameObject& g = GameObject::create("RuleZone_" + r.id, &parent);
  // The zone object stays at the world origin: its markings and signs are placed in world space.
  markings(g, r);
  signs(g, r);
  RuleZone& zone = addZone(g, r);
  zone.configure(rule_zones::adviceOf(r));
  return zone;
}

std::vector<engine::Ref<RuleZone>> placeRuleZones(const rule_zones::RuleZoneFile& zones, const content::LevelList& list,
                                                  const content::RoadNetwork& net,
                                                  const std::vector<engine::Ref<Level>>& levels,
                                                  const std::string& file) {
  // Runs before anything is created, so a file rejected here leaves no zones or tunnels behind.
  // levelParent can still throw later, during placement.
  rule_zones::checkRuleZones(zones, list, net, file);
  // Copied because the input is const and the turn zones are appended to it.
  std::vector<RuleZoneRecord> all = zones.zones;
  for (RuleZoneRecord& turn : rule_zones::turnIndicatorZones(zones.turnIndicators, list, net))
    all.push_back(std::move(turn));
  std::vector<engine::Ref<RuleZone>> out;
  engine::Transform* world = nullptr;
  for (const RuleZoneRecord& r : all) {
    if (r.tunnel) {
      // Created with the first tunnel and shared by the rest; without tunnels the scene gets no
      // such object.
      if (!world) world = &GameObject::create("RuleZoneStructures").transform();
      buildTunnel(*world, {r.position[0], r.position[1], r.position[2]}, r.yaw, r.length, r.halfWidth);
    }
    // A record listing levels 2 and 5 yields two zones and two entries in the result, but its
    // tunnel was built once above, outside the levels.
    for (int level : r.levels) out.emplace_back(buildRuleZone(levelParent(levels, level, r, file), r));
  }
  return out;
}

} // namespace scenes
