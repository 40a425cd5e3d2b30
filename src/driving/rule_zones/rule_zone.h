#pragma once
// A stretch of road with a traffic rule: it follows the player's vehicle through its strip
// (from the entry along the direction, ± half its width) and gives the rule's verdict from what
// the vehicle does there, through the vehicle's rule bar and the rules panel. While enabled it
// publishes what it asks of a driver (RuleZoneAdvisors).

#include "driving/rule_zone_advice.h"
#include "platform/engine.h"

class InstructionsScript;
class TrafficRulesandReward;
class LightController;
namespace engine {
class VehiclePhysics;
}

class RuleZone : public engine::Behaviour {
public:
  // Sets what the zone covers and asks; published at once when the zone is enabled.
  void configure(RuleZoneAdvice advice);
  const RuleZoneAdvice& advice() const { return advice_; }
  bool published() const { return handle_ != 0; }

  // Where a point lies in the zone's frame: metres along the direction from the entry and to
  // the right of the line through it.
  struct Place {
    float along = 0;
    float across = 0;
  };
  Place placeOf(const engine::Vec3& point) const;

protected:
  // What the vehicle is doing this frame, in the zone's frame.
  struct Sample {
    engine::VehiclePhysics* vehicle = nullptr;
    Place place;
    float speedKmh = 0;
    float heading = 0; // the vehicle's forward against the direction: 1 along it, -1 against
    bool reversing = false;
  };
  // Metres before the entry the zone already follows the vehicle (a give-way approach).
  float approach = 0;

  virtual void entered(const Sample&) {}
  virtual void inside(const Sample&, float /*dt*/) {}
  // `throughEnd`: the vehicle left past the far end (it went through the whole stretch).
  virtual void left(const Sample&, bool /*throughEnd*/) {}
  // A published copy of the advice as it stands (a kind adds its waiting test).
  virtual RuleZoneAdvice publishedAdvice() const { return advice_; }

  static TrafficRulesandReward* rules();
  static InstructionsScript* panel();
  static LightController* lights();

  void onEnable() override;
  void onDisable() override;
  void update() override;

private:
  bool covers(const Place& p) const;
  RuleZoneAdvice advice_;
  RuleZoneAdvisors::Handle handle_ = 0;
  bool inside_ = false;
  Sample last_;
};
