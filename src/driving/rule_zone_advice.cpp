/*
 * Keeps one shared list of zone advice, keyed by the handles that add gives out, and tests whether
 * a point lies in an advice's strip.
 */
#include "driving/rule_zone_advice.h"

#include <algorithm>
#include <cmath>

namespace {
std::vector<RuleZoneAdvisors::Entry>& entries() {
  static std::vector<RuleZoneAdvisors::Entry> list;
  return list;
}
// Starts at 1 because RuleZone uses 0 for not published.
RuleZoneAdvisors::Handle nextHandle = 1;
} // namespace

RuleZoneAdvisors::Handle RuleZoneAdvisors::add(RuleZoneAdvice advice) {
  const Handle h = nextHandle++;
  entries().push_back({h, std::move(advice)});
  return h;
}

void RuleZoneAdvisors::remove(Handle handle) {
  auto& list = entries();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.handle == handle; }), list.end());
}

void RuleZoneAdvisors::update(Handle handle, RuleZoneAdvice advice) {
  for (Entry& e : entries())
    if (e.handle == handle) e.advice = std::move(advice);
}

const std::vector<RuleZoneAdvisors::Entry>& RuleZoneAdvisors::all() { return entries(); }

bool RuleZoneAdvisors::covers(const RuleZoneAdvice& a, const engine::Vec3& p) {
  const float dx = p.x - a.entry.x, dz = p.z - a.entry.z;
  const float along = dx * a.direction.x + dz * a.direction.z;
  // Positive is to the right: with direction (0, 0, 1), a point 3 m towards +x gives across 3.
  // Height is ignored.
  const float across = dx * a.direction.z - dz * a.direction.x;
  return along >= 0 && along <= a.length && std::fabs(across) <= a.halfWidth;
}

void RuleZoneAdvisors::clear() { entries().clear(); }
