/*
 * Answers what lies ahead of a car from its own records: car boxes are filed in a hashed grid of
 * ground cells, and a query tests the boxes found under the cells it covers. add() files a car,
 * move() refreshes its pose and cells, and remove() frees its id, so a stored box is as current as
 * the last move(). Raycasts test boxes in three dimensions, carInFront() tests ground rectangles
 * and nearestAhead() tests positions. The player's vehicle stays outside the grid and is
 * considered by raycasts alone.
 */
#include "traffic/traffic_sensing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics.h"
#include "traffic/car_ai_controller.h"
#include "traffic/traffic_layers.h"

namespace traffic {

using engine::Quat;
using engine::Vec3;

namespace {

// The world-space bounds of a box on the ground plane, as cells.
struct Bounds2 {
  float x0, z0, x1, z1;
};

// A turned box reaches along a world axis by the sum of its half sizes, each weighted by how far
// that box axis points that way. Half sizes (1, 1, 2) turned 45 degrees about y give 0.71 + 0 +
// 1.41 = 2.12 on both x and z.
Bounds2 boxBounds(const Vec3& center, const Quat& rotation, const Vec3& half) {
  const glm::mat3 m = glm::mat3_cast(rotation);
  const float ex = std::abs(m[0][0]) * half.x + std::abs(m[1][0]) * half.y + std::abs(m[2][0]) * half.z;
  const float ez = std::abs(m[0][2]) * half.x + std::abs(m[1][2]) * half.y + std::abs(m[2][2]) * half.z;
  return {center.x - ex, center.z - ez, center.x + ex, center.z + ez};
}

// A rectangle on the ground plane: centre, unit axes and half sizes along them.
struct Rect {
  Vec3 center, axisX, axisZ;
  float halfX, halfZ;
};

// The flattened axes are made unit length again, so a car on a slope keeps its full length here
// rather than the shorter shadow it casts on the ground.
Rect groundRect(const Vec3& center, const Quat& rotation, const Vec3& half) {
  const Vec3 x = rotation * Vec3(1, 0, 0), z = rotation * Vec3(0, 0, 1);
  return {center, engine::normalizedOrZero(Vec3(x.x, 0, x.z)), engine::normalizedOrZero(Vec3(z.x, 0, z.z)), half.x,
          half.z};
}

// Separating axes of two rectangles.
bool rectsOverlap(const Rect& a, const Rect& b) {
  const Vec3 d = b.center - a.center;
  // Two rectangles are apart exactly when a gap shows along one of their four axes. The axes are
  // flat, so height plays no part, and touching edges count as overlap.
  for (const Vec3& axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
    auto reach = [&axis](const Rect& r) {
      return std::abs(glm::dot(r.axisX, axis)) * r.halfX + std::abs(glm::dot(r.axisZ, axis)) * r.halfZ;
    };
    if (std::abs(glm::dot(d, axis)) > reach(a) + reach(b)) return false;
  }
  return true;
}

// The strip in front of a box: from its front face `reach` metres on, `margin` wider each side.
Rect stripInFront(const Vec3& center, const Quat& rotation, const Vec3& half, float reach, float margin) {
  Rect r = groundRect(center, rotation, half);
  // The strip starts at the front face, not at the centre: with a half length of 2 and a reach of
  // 6, its centre is 5 ahead and it covers 2 to 8.
  r.center = r.center + r.axisZ * (half.z + reach * 0.5f);
  r.halfX = half.x + margin;
  r.halfZ = reach * 0.5f;
  return r;
}

} // namespace

// Clips the ray against the three pairs of faces in the box's own space; it enters at the latest
// entry and misses if an exit comes before that. The result is a distance only when the direction
// has unit length: a ray starting 10 m before the centre of a box with half length 2 returns 8. A
// miss is -1.
float rayEntersBox(const Vec3& origin, const Vec3& direction, const Vec3& center, const Quat& inverseRotation,
                   const Vec3& half) {
  const Vec3 o = inverseRotation * (origin - center);
  const Vec3 d = inverseRotation * direction;
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to these faces never crosses them: it misses if it runs outside them, and
    // otherwise they set no limit. This also keeps the division below away from zero.
    if (std::abs(d[a]) < 1e-8f) {
      if (o[a] < -half[a] || o[a] > half[a]) return -1.0f;
      continue;
    }
    const float inv = 1.0f / d[a];
    float t0 = (-half[a] - o[a]) * inv;
    float t1 = (half[a] - o[a]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    tmin = std::max(tmin, t0);
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return -1.0f;
  }
  return tmin >= 0.0f ? tmin : -1.0f; // starting inside (tmin < 0) is no hit, as for physics rays
}

TrafficSensing& TrafficSensing::get() { return engine::Engine::current().ensureModule<TrafficSensing>(); }

int TrafficSensing::cellOf(float v) { return static_cast<int>(std::floor(v / kCellSize)); }

// Different cells can share a bucket, so a bucket may hold cars from far away and callers must
// still test the geometry. The mask needs kBuckets to be a power of two; negative cells wrap to
// large unsigned values and still land in range.
int TrafficSensing::bucketOf(int cx, int cz) {
  const auto h = static_cast<unsigned>(cx) * 73856093u ^ static_cast<unsigned>(cz) * 19349663u;
  return static_cast<int>(h & (kBuckets - 1));
}

TrafficSensing::Id TrafficSensing::add(CarAiController& car, const Vec3& localCenter, const Vec3& halfExtents) {
  Id id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<Id>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[static_cast<size_t>(id)];
  e = Entry{};
  e.car = &car;
  e.object = &car.gameObject();
  e.localCenter = localCenter;
  e.halfExtents = halfExtents;
  e.radius = engine::magnitude(halfExtents);
  e.live = true;
  ++liveCount_;
  // Must come after object and live are set, because move() reads the object's transform and
  // ignores an entry that is not live.
  move(id);
  return id;
}

void TrafficSensing::remove(Id id) {
  // A second remove() of the same id stops here, so the id cannot enter the free list twice. Once
  // add() has reused the id it names another car, so the caller must forget it after removal.
  if (id < 0 || id >= static_cast<Id>(entries_.size()) || !entries_[static_cast<size_t>(id)].live) return;
  Entry& e = entries_[static_cast<size_t>(id)];
  // Uses the stored cells rather than the current position, since those are the buckets that hold
  // the id.
  unlink(id, {e.cx0, e.cz0, e.cx1, e.cz1});
  e = Entry{};
  freeIds_.push_back(id);
  --liveCount_;
}

void TrafficSensing::link(Id id, const CellRange& r) {
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z) buckets_[static_cast<size_t>(bucketOf(x, z))].push_back(id);
}

// Takes out one copy per cell, mirroring link(), which adds one per cell even when two cells share
// a bucket. Order within a bucket does not matter, so the last id fills the gap.
void TrafficSensing::unlink(Id id, const CellRange& r) {
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z) {
      auto& b = buckets_[static_cast<size_t>(bucketOf(x, z))];
      const auto it = std::find(b.begin(), b.end(), id);
      if (it != b.end()) {
        *it = b.back();
        b.pop_back();
      }
    }
}

void TrafficSensing::move(Id id) {
  if (id < 0 || id >= static_cast<Id>(entries_.size())) return;
  Entry& e = entries_[static_cast<size_t>(id)];
  if (!e.live) return;
  const engine::Transform& t = e.object->transform();
  const Quat rotation = t.rotation();
  // The offset is rotated but not scaled, so localCenter and the half sizes must already be in
  // world units.
  e.center = t.position() + rotation * e.localCenter;
  e.inverseRotation = glm::inverse(rotation);
  e.layer = e.object->layer();
  const Bounds2 b = boxBounds(e.center, rotation, e.halfExtents);
  const CellRange r{cellOf(b.x0), cellOf(b.z0), cellOf(b.x1), cellOf(b.z1)};
  // Pose and layer are already refreshed at this point; the buckets need work only when the box
  // covers a different range of cells.
  if (r.x0 == e.cx0 && r.z0 == e.cz0 && r.x1 == e.cx1 && r.z1 == e.cz1) return;
  unlink(id, {e.cx0, e.cz0, e.cx1, e.cz1});
  link(id, r);
  e.cx0 = r.x0;
  e.cz0 = r.z0;
  e.cx1 = r.x1;
  e.cz1 = r.z1;
}

template <class Fn>
void TrafficSensing::forCandidates(const CellRange& r, const engine::GameObject* ignore, Fn&& fn) {
  // A new stamp makes every entry unseen for this query, so a car filed under several cells
  // reaches fn once. The callback must not start another query, which would change the stamp, nor
  // add, move or remove cars, which could alter the lists being walked.
  ++stamp_;
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z)
      for (const Id id : buckets_[static_cast<size_t>(bucketOf(x, z))]) {
        Entry& e = entries_[static_cast<size_t>(id)];
        if (e.stamp == stamp_) continue;
        e.stamp = stamp_;
        if (e.object == ignore || !e.object->activeInHierarchy()) continue;
        fn(e);
      }
}

const TrafficSensing::Entry* TrafficSensing::playerBox() {
  engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
  if (!v) return nullptr;
  // The box is measured again only when the vehicle changes; colliders altered on the same vehicle
  // are not noticed.
  if (player_.get() != v) {
    player_ = v;
    playerEntry_ = Entry{};
    playerEntry_.object = &v->gameObject();
    playerEntry_.layer = kPlayerVehicleLayer;
    // The union of the vehicle's solid boxes, in its own space (learnt once per vehicle).
    const engine::Transform& root = v->transform();
    // Starting with the bounds inside out lets the first box set both, and leaves lo above hi if
    // there was no solid box.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (engine::BoxCollider* box : v->gameObject().getComponentsInChildren<engine::BoxCollider>()) {
      if (box->isTrigger()) continue;
      const Vec3 half = box->size() * 0.5f * glm::abs(box->transform().lossyScale());
      const Vec3 c = root.inverseTransformPoint(box->transform().transformPoint(box->center()));
      lo = glm::min(lo, c - half);
      hi = glm::max(hi, c + half);
    }
    if (lo.x > hi.x) { // no box: a bus-sized one
      lo = Vec3(-1.25f, 0.0f, -6.0f);
      hi = Vec3(1.25f, 3.2f, 6.0f);
    }
    playerEntry_.localCenter = (lo + hi) * 0.5f;
    playerEntry_.halfExtents = (hi - lo) * 0.5f;
    playerEntry_.radius = engine::magnitude(playerEntry_.halfExtents);
  }
  // The pose is read on each call, so the player's vehicle needs no move().
  const engine::Transform& t = v->transform();
  const Quat rotation = t.rotation();
  playerEntry_.center = t.position() + rotation * playerEntry_.localCenter;
  playerEntry_.inverseRotation = glm::inverse(rotation);
  return &playerEntry_;
}

std::optional<TrafficSensing::Hit> TrafficSensing::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                           unsigned layerMask, const engine::GameObject* ignore) {
  const Vec3 one[1] = {origin};
  return raycastFirst(one, direction, maxDistance, layerMask, ignore);
}

std::optional<TrafficSensing::Hit> TrafficSensing::raycastFirst(std::span<const Vec3> origins, const Vec3& direction,
                                                                float maxDistance, unsigned layerMask,
                                                                const engine::GameObject* ignore) {
  if (origins.empty() || engine::sqrMagnitude(direction) < 1e-12f) return std::nullopt;
  const Vec3 dir = glm::normalize(direction);
  // Origins after the fourth are ignored.
  constexpr int kMaxRays = 4;
  const int rays = std::min(static_cast<int>(origins.size()), kMaxRays);
  std::optional<Hit> best[kMaxRays];
  // The rays' spread around the first one, to reject boxes far from all of them at once.
  float spread = 0.0f;
  for (int i = 1; i < rays; ++i)
    spread = std::max(spread, engine::distance(origins[0], origins[static_cast<size_t>(i)]));
  auto consider = [&](const Entry& e, CarAiController* car) {
    // A cheap test comes before the exact one: the sphere around the box, grown by the rays'
    // spread, must reach the first ray. The squared distance from the ray's line is the squared
    // length minus the squared part along it: for v = (3, 0, 4) and a ray along z, 25 - 16 = 9, so
    // 3 m.
    const Vec3 v = e.center - origins[0];
    const float along = glm::dot(v, dir);
    const float reach = e.radius + spread;
    if (along < -reach || along > maxDistance + reach) return;
    if (glm::dot(v, v) - along * along > reach * reach) return;
    for (int i = 0; i < rays; ++i) {
      const float t = rayEntersBox(origins[static_cast<size_t>(i)], dir, e.center, e.inverseRotation, e.halfExtents);
      if (t < 0.0f || t > maxDistance) continue;
      if (!best[i] || t < best[i]->rayDistance) best[i] = Hit{e.object, car, t};
    }
  };
  // A hit on the player's vehicle carries a null car, which tells it from a hit on an AI car.
  if (layerMask & engine::LayerMask::bit(kPlayerVehicleLayer))
    if (const Entry* p = playerBox(); p && p->object != ignore) consider(*p, nullptr);
  // The cells under the bounds of all the segments.
  float x0 = std::numeric_limits<float>::max(), z0 = x0, x1 = -x0, z1 = -x0;
  for (int i = 0; i < rays; ++i) {
    const Vec3& a = origins[static_cast<size_t>(i)];
    const Vec3 b = a + dir * maxDistance;
    x0 = std::min({x0, a.x, b.x});
    z0 = std::min({z0, a.z, b.z});
    x1 = std::max({x1, a.x, b.x});
    z1 = std::max({z1, a.z, b.z});
  }
  // An infinite bound cannot be converted to a cell number, so the grid is skipped then; the
  // player's vehicle has been tested by now.
  if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(z0) && std::isfinite(z1)) {
    const CellRange r{cellOf(x0), cellOf(z0), cellOf(x1), cellOf(z1)};
    forCandidates(r, ignore, [&](Entry& e) {
      if (layerMask & engine::LayerMask::bit(e.layer)) consider(e, e.car);
    });
  }
  // The order of the origins decides, not the distance: if the first ray hits at 9 m and the
  // second at 4 m, the 9 m hit is returned.
  for (int i = 0; i < rays; ++i)
    if (best[i]) return best[i];
  return std::nullopt;
}

// Measures from position to position on the ground, so the distance includes the parts of both
// cars between those points, and a car counts only if its position lies within halfWidth of the
// line.
std::optional<TrafficSensing::Ahead> TrafficSensing::nearestAhead(const Vec3& position, const Vec3& forward,
                                                                  float range, float halfWidth,
                                                                  const engine::GameObject* ignore) {
  Vec3 f(forward.x, 0.0f, forward.z);
  // Written as a negation so that a NaN range is refused too.
  if (engine::sqrMagnitude(f) < 1e-12f || !(range > 0.0f)) return std::nullopt;
  f = glm::normalize(f);
  // Forward turned a quarter on the ground: (0, 0, 1) gives (1, 0, 0).
  const Vec3 side(f.z, 0.0f, -f.x);
  const Vec3 far = position + f * range;
  const float pad = halfWidth;
  const CellRange r{cellOf(std::min(position.x, far.x) - pad), cellOf(std::min(position.z, far.z) - pad),
                    cellOf(std::max(position.x, far.x) + pad), cellOf(std::max(position.z, far.z) + pad)};
  std::optional<Ahead> best;
  forCandidates(r, ignore, [&](Entry& e) {
    const Vec3 p = e.object->transform().position() - position;
    const float along = p.x * f.x + p.z * f.z;
    if (along <= 0.0f || along > range) return;
    if (std::abs(p.x * side.x + p.z * side.z) > halfWidth) return;
    if (best && along >= best->distance) return;
    float speed = 0.0f;
    // A car with no path walker, or one whose walker is not moving, is reported with speed 0.
    if (platform::PathWalker* w = e.car->refSplineScrpt.get(); w && w->moving()) speed = w->speed;
    best = Ahead{e.car, along, speed};
  });
  return best;
}

bool TrafficSensing::stripHolds(const Entry& owner, float reach, float margin, const Entry& other) const {
  // For a unit quaternion the conjugate is the inverse, so this gives back the rotation from its
  // stored inverse.
  const Quat ownerRotation = glm::conjugate(owner.inverseRotation);
  const Quat otherRotation = glm::conjugate(other.inverseRotation);
  return rectsOverlap(stripInFront(owner.center, ownerRotation, owner.halfExtents, reach, margin),
                      groundRect(other.center, otherRotation, other.halfExtents));
}

std::optional<TrafficSensing::InFront> TrafficSensing::carInFront(Id self, float reach, float margin) {
  if (self < 0 || self >= static_cast<Id>(entries_.size()) || !entries_[static_cast<size_t>(self)].live)
    return std::nullopt;
  const Entry& me = entries_[static_cast<size_t>(self)];
  const Quat rotation = glm::conjugate(me.inverseRotation);
  const Rect strip = stripInFront(me.center, rotation, me.halfExtents, reach, margin);
  // The grid is searched under the bounds of the turned strip, found the same way as in
  // boxBounds().
  const float ex = std::abs(strip.axisX.x) * strip.halfX + std::abs(strip.axisZ.x) * strip.halfZ;
  const float ez = std::abs(strip.axisX.z) * strip.halfX + std::abs(strip.axisZ.z) * strip.halfZ;
  const CellRange r{cellOf(strip.center.x - ex), cellOf(strip.center.z - ez), cellOf(strip.center.x + ex),
                    cellOf(strip.center.z + ez)};
  const Vec3 myPos = me.object->transform().position();
  std::optional<InFront> best;
  forCandidates(r, me.object, [&](Entry& e) {
    if (e.layer != kTrafficCarLayer || !e.car) return;
    if (!rectsOverlap(strip, groundRect(e.center, glm::conjugate(e.inverseRotation), e.halfExtents))) return;
    const Vec3 otherPos = e.object->transform().position();
    const float along = glm::dot(otherPos - myPos, strip.axisZ);
    if (best && along >= best->along) return;
    // The last value tells whether this car also lies in the other one's strip, so a caller can
    // recognise two cars that are each in front of the other, as when they meet head on.
    best = InFront{e.car, along, stripHolds(e, reach, margin, me)};
  });
  return best;
}

} // namespace traffic
