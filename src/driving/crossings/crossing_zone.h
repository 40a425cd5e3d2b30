#pragma once
// The rule zone of a level crossing or a drawbridge: closes when the player's vehicle comes
// near, heading for it (and again every repeatSeconds while it keeps coming), publishes that a driver must hold
// at the stop line while it is closed, and judges the player: waiting at the line through a
// closing and crossing after it is the train (ship) verdict followed; driving past the line
// while the lamps flash, or standing between the lines when the barriers are down, breaks it.
// A bus that gets onto a lifted bridge is put back on the road before the barrier. Traffic
// cars are held at the lines while the crossing is closed.

#include <vector>

#include "content/crossings.h"
#include "driving/crossings/crossing_cycle.h"
#include "driving/rule_zone_advice.h"
#include "platform/engine.h"
#include "platform/physics.h"

class RedLightStatus;
namespace engine {
class VehiclePhysics;
}

class CrossingZone : public engine::Behaviour {
public:
  // Where the player is against the crossing, in metres from its centre.
  struct Place {
    float along = 0;  // along the road, + in the road's direction
    float across = 0; // to the road's right
  };
  enum class Verdict { None, Kept, Broken };
  // A bridge with a vehicle on its deck waits at this share of the passage, the deck still down.
  static constexpr float kBridgeHoldAt = 0.005f;

  // Settings, filled in by the builder before the creation step ends.
  content::CrossingRecord record;
  CrossingCycle cycle;
  std::vector<engine::Ref<RedLightStatus>> trafficHolds; // one on each approaching lane
  // Solid while the train or ship passes, so nothing drives onto the track or into the gap.
  std::vector<engine::Ref<engine::Collider>> barrierWalls;
  float gapHalfLength = 0; // a bridge: metres either side of the centre with no road while lifted

  engine::Vec3 centre() const;
  engine::Vec3 roadDirection() const;
  Place placeOf(const engine::Vec3& world) const;
  // Between the two stop lines, on the road.
  bool onCrossing(const Place& p) const;
  // Within the approach on either side (the crossing itself included).
  bool nearCrossing(const Place& p) const;
  bool mustWait() const { return cycle.mustWait(); }
  // The verdict of the current (or last) closing.
  Verdict verdict() const { return verdict_; }
  // The bridge put the player back on the road this many times.
  int resets() const { return resets_; }

protected:
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

private:
  void judge(engine::VehiclePhysics& player, const Place& p, bool wasOnCrossing);
  void give(bool kept);
  bool headingIn(const engine::VehiclePhysics& player, const Place& p) const;
  bool deckGone() const;
  void putBackBeforeBarrier(engine::VehiclePhysics& player, const Place& p);
  void holdTraffic(bool hold, bool force = false);
  void setWalls(bool solid, const Place* player);

  RuleZoneAdvisors::Handle advice_[2] = {0, 0};
  double lastStart_ = -1.0e9;
  bool metWhileClosed_ = false; // the player waited near the line during this closing
  bool wasOnCrossing_ = false;
  bool trafficHeld_ = false;
  bool wallsSolid_ = false;
  float cameFrom_ = -1; // the side (sign of `along`) the player last approached from
  Verdict verdict_ = Verdict::None;
  int resets_ = 0;
};
