#pragma once
// What the AI cars' rays see, without a physics query per ray: a uniform grid over the ground
// plane whose cells list the AI cars whose boxes overlap them, plus the registered player
// vehicle tested on its own. A ray visits only the cells its segment crosses the bounds of,
// so a query costs the cars near the ray, never the whole population. Cars move their entry
// once per frame; an entry changes cells only when its box crosses a cell border.
//
// The answers keep the meaning of the physics rays they replace: boxes as oriented in the
// world, a ray starting inside a box does not hit it, the nearest hit along a ray wins, and
// only the layers of the mask count ("Velora" the player, "TrafficAI" the cars).

#include <optional>
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class CarAiController;

namespace traffic {

class TrafficSensing : public engine::EngineModule {
public:
  static constexpr float kCellSize = 16.0f;

  // The sensing of the running engine (made on first use).
  static TrafficSensing& get();

  using Id = int;
  // A car joins with its box in its own space (centre and half extents).
  Id add(CarAiController& car, const engine::Vec3& localCenter, const engine::Vec3& halfExtents);
  void remove(Id id);
  // Takes the car's current pose; cheap when the box stays in its cells.
  void move(Id id);

  struct Hit {
    engine::GameObject* object = nullptr;
    CarAiController* car = nullptr; // empty for the player's vehicle
    float rayDistance = 0.0f;
  };
  // The nearest hit of one ray; `ignore` (the asking car) is never hit.
  std::optional<Hit> raycast(const engine::Vec3& origin, const engine::Vec3& direction, float maxDistance,
                             unsigned layerMask, const engine::GameObject* ignore = nullptr);
  // Parallel rays tried in order: the first ray that hits anything gives the answer.
  std::optional<Hit> raycastFirst(std::span<const engine::Vec3> origins, const engine::Vec3& direction,
                                  float maxDistance, unsigned layerMask, const engine::GameObject* ignore = nullptr);

  struct Ahead {
    CarAiController* car = nullptr;
    float distance = 0.0f; // along `forward`, between the positions
    float speed = 0.0f;    // its path speed in metres per second (0 when paused or stopped)
  };
  // The nearest AI car whose position lies ahead within `range` along `forward` and within
  // `halfWidth` of the line through `position` (a lane-wide corridor).
  std::optional<Ahead> nearestAhead(const engine::Vec3& position, const engine::Vec3& forward, float range,
                                    float halfWidth = 2.0f, const engine::GameObject* ignore = nullptr);

  // The nearest AI car whose box reaches into the strip `reach` metres long in front of the car
  // `self`'s box, as wide as that box plus `margin` either side: the car it is about to drive
  // into, whatever its rays look at (a car merging from the side into its lane). `mutual` tells
  // whether `self` lies in the found car's own strip as well.
  struct InFront {
    CarAiController* car = nullptr;
    float along = 0.0f; // the found car's position along self's heading, from self's position
    bool mutual = false;
  };
  std::optional<InFront> carInFront(Id self, float reach, float margin);

  int carCount() const { return liveCount_; }

private:
  struct Entry {
    CarAiController* car = nullptr;
    engine::GameObject* object = nullptr;
    engine::Vec3 localCenter{0, 0, 0};
    engine::Vec3 halfExtents{1, 1, 1};
    engine::Vec3 center{0, 0, 0}; // world
    engine::Quat inverseRotation{1, 0, 0, 0};
    float radius = 0.0f; // of the box's bounding sphere
    int layer = 0;
    int cx0 = 0, cz0 = 0, cx1 = -1, cz1 = -1; // cells covered (empty before the first move)
    unsigned stamp = 0;                       // the last query that tested it
    bool live = false;
  };
  struct CellRange {
    int x0, z0, x1, z1;
  };
  static constexpr int kBuckets = 4096; // cells hash into buckets; a shared bucket only adds candidates

  static int cellOf(float v);
  static int bucketOf(int cx, int cz);
  void link(Id id, const CellRange& r);
  void unlink(Id id, const CellRange& r);
  template <class Fn>
  void forCandidates(const CellRange& r, const engine::GameObject* ignore, Fn&& fn);
  const Entry* playerBox();
  bool stripHolds(const Entry& owner, float reach, float margin, const Entry& other) const;

  std::vector<Entry> entries_;
  std::vector<Id> freeIds_;
  std::vector<std::vector<Id>> buckets_ = std::vector<std::vector<Id>>(kBuckets);
  unsigned stamp_ = 0;
  int liveCount_ = 0;

  // The player's vehicle: its box in its own space, learnt once per vehicle.
  engine::Ref<engine::VehiclePhysics> player_;
  Entry playerEntry_;
};

// The distance at which a ray from `origin` along `direction` enters the box, or a negative
// number when it misses it or starts inside it. `inverseRotation` turns world into box space.
float rayEntersBox(const engine::Vec3& origin, const engine::Vec3& direction, const engine::Vec3& center,
                   const engine::Quat& inverseRotation, const engine::Vec3& halfExtents);

} // namespace traffic
