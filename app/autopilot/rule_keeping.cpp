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
  // Distance along the line from the vehicle to each corner: negative for corners behind it.
  const engine::Vec3 a = line[segment].position, b = line[segment + 1].position;
  const float segLength = engine::magnitude(flat(b - a));
  const float onSegment = segLength > 1e-3f ? glm::dot(flat(position - a), flat(b - a)) / segLength : 0.0f;
  // Walk back to the first corner that may still belong to a turn the vehicle is in.
  size_t first = segment;
  float toFirst = -onSegment; // distance to line[first]
  while (first > 1 && -toFirst < s.indicateAfter + s.turnSpan) {
    toFirst -= engine::magnitude(flat(line[first].position - line[first - 1].position));
    --first;
  }
  if (first == 0) {
    toFirst += engine::magnitude(flat(line[1].position - line[0].position));
    first = 1;
  }
  // Corners of one turn: a run of corners turning the same way, each within turnSpan of the
  // run's first; the run is a turn once their angles add up to turnAngle.
  float along = toFirst;
  for (size_t i = first; i + 1 < line.size() && along <= s.indicateAhead; ++i) {
    const float t0 = cornerTurn(line, i);
    if (std::fabs(t0) > 1.0f) {
      float total = 0.0f, last = along, at = along;
      for (size_t j = i; j + 1 < line.size() && at - along <= s.turnSpan; ++j) {
        const float t = cornerTurn(line, j);
        if (t * t0 > 0.0f) {
          total += t;
          last = at;
        } else if (std::fabs(t) > 1.0f) {
          break; // the other way: a bend, not this turn
        }
        at += engine::magnitude(flat(line[j + 1].position - line[j].position));
      }
      if (std::fabs(total) >= s.turnAngle && last >= -s.indicateAfter) return total < 0.0f ? -1 : 1;
    }
    along += engine::magnitude(flat(line[i + 1].position - line[i].position));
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
