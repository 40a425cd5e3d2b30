/*
 * Searches the lane ahead for the mouth of a forbidden zone and, once one is crossed with room to
 * turn, lays out five slow points from the vehicle into that zone. Zones are tried in list order,
 * so an earlier entry wins over a nearer one. Distances ignore height.
 */
#include "app/autopilot/wrong_way_detour.h"

#include <cmath>

namespace autopilot {

namespace {
engine::Vec3 flat(engine::Vec3 v) {
  v.y = 0.0f;
  return v;
}
float flatDistance(const engine::Vec3& a, const engine::Vec3& b) { return engine::magnitude(flat(a - b)); }
} // namespace

std::optional<std::vector<PathPoint>> wrongWayDetour(const std::vector<RuleZoneAdvisors::Entry>& zones,
                                                     const std::vector<PathPoint>& line, size_t segment,
                                                     const engine::Vec3& position, const DetourSettings& s) {
  for (const RuleZoneAdvisors::Entry& e : zones) {
    const RuleZoneAdvice& a = e.advice;
    if (!a.forbidden) continue;
    const engine::Vec3 mouth = a.entry - a.direction * s.mouthMetres;
    float along = 0.0f;
    engine::Vec3 from = position;
    for (size_t i = segment + 1; i < line.size(); ++i) {
      along += flatDistance(line[i].position, from);
      from = line[i].position;
      if (along > s.reach) break;
      if (flatDistance(line[i].position, mouth) > s.nearMouth) continue;
      // The lane must come across the mouth: one that runs along the street enters or leaves
      // it by its own ends.
      const engine::Vec3 in = engine::normalizedOrZero(flat(line[i].position - line[i - 1].position));
      // The first lane point near the mouth settles this zone: failing here moves on to the next
      // zone. With 0.5 the lane must meet the street at 60° to 120°, and a point 15 m along is
      // refused against the default 20 m.
      if (std::fabs(glm::dot(in, a.direction)) > s.acrossCosine || along < s.earliest) break;
      return std::vector<PathPoint>{{position, s.speedKmh},
                                    {line[i].position - in * s.approach, s.speedKmh},
                                    {mouth, s.speedKmh},
                                    {a.entry + a.direction * (s.inside * 0.3f), s.speedKmh},
                                    {a.entry + a.direction * s.inside, s.speedKmh}};
    }
  }
  return std::nullopt;
}

} // namespace autopilot
