#include "app/autopilot/rule_keeping.h"

#include <cmath>

namespace autopilot {

namespace {

engine::Vec3 flat(const engine::Vec3& v) { return {v.x, 0.0f, v.z}; }

// Positive turns right (yaw about up), in degrees, at corner i of the line.
float cornerTurn(const std::vector<PathPoint>& line, size_t i) {
  const engine::Vec3 in = flat(line[i].position - line[i - 1].position);
  const engine::Vec3 out = flat(line[i + 1].position - line[i].position);
  if (engine::magnitude(in) < 1e-3f || engine::magnitude(out) < 1e-3f) return 0.0f;
  return engine::signedAngle(in, out, engine::vec3::up);
}

} // namespace

int turnToIndicate(const std::vector<PathPoint>& line, size_t segment, const engine::Vec3& position,
                   const RuleKeepingSettings& s) {
  if (line.size() < 3) return 0;
  segment = std::min(segment, line.size() - 2);
  // Distance along the line of each point, and of the vehicle.
  std::vector<float> at(line.size(), 0.0f);
  for (size_t i = 1; i < line.size(); ++i)
    at[i] = at[i - 1] + engine::magnitude(flat(line[i].position - line[i - 1].position));
  const engine::Vec3 a = line[segment].position, b = line[segment + 1].position;
  const float segLength = at[segment + 1] - at[segment];
  const float here = at[segment] + (segLength > 1e-3f ? glm::dot(flat(position - a), flat(b - a)) / segLength : 0.0f);
  // The heading of the line at a distance along it.
  auto headingAt = [&](float d) {
    size_t k = 0;
    while (k + 2 < line.size() && at[k + 1] <= d) ++k;
    return flat(line[k + 1].position - line[k].position);
  };
  // A corner belongs to a turn when the heading changes by turnAngle across the stretch around
  // it: the corners of a rounded turn all do, the two corners of an S-bend cancel out.
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    const float ahead = at[i] - here;
    if (ahead < -s.indicateAfter || std::fabs(cornerTurn(line, i)) <= 1.0f) continue;
    if (ahead > s.indicateAhead) break;
    const float half = s.turnSpan * 0.5f;
    const float turn = engine::signedAngle(headingAt(at[i] - half), headingAt(at[i] + half), engine::vec3::up);
    if (std::fabs(turn) >= s.turnAngle) return turn < 0.0f ? -1 : 1;
  }
  return 0;
}

RuleView readZones(const std::vector<RuleZoneAdvisors::Entry>& zones, const engine::Vec3& position,
                   const engine::Vec3& heading, const RuleKeepingSettings& s) {
  RuleView view;
  const engine::Vec3 h = engine::normalizedOrZero(flat(heading));
  for (const RuleZoneAdvisors::Entry& e : zones) {
    const RuleZoneAdvice& z = e.advice;
    if (glm::dot(h, flat(z.direction)) < s.sameWay) continue; // not the way this rule is for
    const bool inside = RuleZoneAdvisors::covers(z, position);
    // Where the entry lies ahead of the vehicle, and whether the vehicle's way meets it.
    const engine::Vec3 d = flat(z.entry - position);
    const float along = glm::dot(d, flat(z.direction));
    const float across = d.x * z.direction.z - d.z * z.direction.x;
    const bool ahead = along > 0.0f && along <= s.zoneAhead && std::fabs(across) <= z.halfWidth;
    if (!inside && !ahead) continue;
    switch (z.kind) {
    case RuleZoneKind::Indicator:
      if (z.indicate != 0 && (inside || along <= s.indicateAhead)) view.indicate = z.indicate;
      break;
    case RuleZoneKind::Headlights:
      if (inside || along <= s.lampsAhead) view.headlights = true;
      break;
    case RuleZoneKind::NoStopping:
      if (inside)
        view.inNoStopping = true;
      else if (!view.noStoppingAhead || along < *view.noStoppingAhead)
        view.noStoppingAhead = along;
      break;
    case RuleZoneKind::NoOvertaking: view.inNoOvertaking = view.inNoOvertaking || inside; break;
    case RuleZoneKind::DoubleLine: view.inDoubleLine = view.inDoubleLine || inside; break;
    case RuleZoneKind::NoEntry: view.forbiddenAhead = view.forbiddenAhead || (ahead && z.forbidden); break;
    case RuleZoneKind::GiveWay:
    case RuleZoneKind::RailwayCrossing:
    case RuleZoneKind::ShipCrossing: break;
    }
    // Any zone may ask a driver to hold at its entry; once inside, the driver goes on through.
    if (ahead && z.mustWait && z.mustWait() && (!view.waitLine || along < *view.waitLine)) view.waitLine = along;
    if (z.headlights && (inside || along <= s.lampsAhead)) view.headlights = true;
    if (z.noStopping && inside) view.inNoStopping = true;
    if (z.noOvertaking && inside) view.inNoOvertaking = true;
  }
  return view;
}

} // namespace autopilot
