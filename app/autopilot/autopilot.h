#pragma once
// The built-in autopilot: plays a level as a player would. It starts the engine through the
// game's own engine control, then drives the registered player vehicle along the level's
// route lane by the rules of the road (indicators before turns, lamps where asked, holding at
// red lights and at lines that hold, under the posted limit) and stops at its end. While the game has the bus (at a bus
// stop) it waits. When the vehicle lies tipped over or makes no headway it asks the game to put it back on the road,
// and when that does not help either it gives up and says why.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/progress_watchdog.h"
#include "app/autopilot/pursuit_controller.h"
#include "app/autopilot/rule_breaking.h"
#include "app/autopilot/rule_keeping.h"
#include "app/autopilot/traffic_caution.h"
#include "app/autopilot/wrong_way_detour.h"
#include "platform/engine.h"

namespace engine {
class VehiclePhysics;
}
class LightController;

namespace autopilot {

class Autopilot : public engine::Behaviour {
public:
  std::vector<PathPoint> route;
  PursuitSettings settings;
  // Presses the game's engine control (the HUD's engine button).
  std::function<void()> startEngine;
  float engineDelay = 1.0f; // seconds after the first frame
  WatchdogSettings watchdog;
  CautionSettings caution;
  RuleKeepingSettings rules;
  // The vehicle's lights (indicators and headlights), as the HUD buttons reach them.
  std::function<LightController*()> lights;
  // The posted speed limit (km/h) the game judges against; none when it has no limit sign.
  std::function<std::optional<float>()> postedLimit;
  // The test drive that breaks each rule once (RuleBreaker); the speed check's fine tells it
  // the speeding was seen, the rules panel's verdicts (ruleVerdict) tell it the rest.
  bool breakRulesOnce = false;
  std::function<bool()> speedFined;
  void ruleVerdict(const std::string& rule, bool kept);
  // Puts the vehicle back on its lane at the last checkpoint (the game's reset-to-road).
  std::function<void()> resetToRoad;
  // Called every frame the game holds the bus, to answer what it asks of the driver (a
  // refuelling menu, an empty tank).
  std::function<void()> whileHeld;
  // The level cannot be finished: called once with the reason.
  std::function<void(const std::string&)> onGiveUp;

  bool arrived() const { return arrived_; }
  // Logs how well it kept its lane (at its arrival, or when the level ends before it).
  void reportLane() const;
  // The game has taken the bus (a bus stop gliding it in, controls off): the pilot waits.
  bool held() const { return held_; }
  float remainingDistance() const { return remaining_; }
  bool gaveUp() const { return gaveUp_; }
  // How far the vehicle strayed from its lane's line, left and right (metres), away from
  // sharp corners and while the pilot drove.
  float worstLeft() const { return worstLeft_; }
  float worstRight() const { return worstRight_; }

protected:
  void start() override;
  void update() override;

private:
  void release(engine::VehiclePhysics& v, float brake);
  // The watchdog's verdict on this frame; true while the pilot drives on.
  bool keepsGoing(engine::VehiclePhysics& v, bool arrived);
  // Keeps the worst strays from the lane's line.
  void trackLane(engine::VehiclePhysics& v);
  // What the traffic around the vehicle asks of it this frame.
  TrafficView lookAtTraffic(engine::VehiclePhysics& v);
  // What the rule zones and the lane's next turn ask; adds their holds to the traffic's view.
  RuleView lookAtRules(engine::VehiclePhysics& v) const;
  // Adds the holds the rule zones ask for (a crossing, a give-way line) to the traffic's view.
  void holdForRules(const RuleView& rules, TrafficView& view);
  BreakOrders breakRules(engine::VehiclePhysics& v, const RuleView& rules, const TrafficView& view);
  void keepLights(int indicate, bool headlights);
  // The rule-breaking drive's turn the wrong way into a one-way street beside the route: starts
  // it where a mouth comes up, and once the street's verdict is in (or the trip's end is
  // reached) puts the bus back on its route with the game's reset-to-road.
  void startDetour(engine::VehiclePhysics& v);
  DriveCommand driveDetour(engine::VehiclePhysics& v);
  // The rule-breaking drive's car to pass: placed once, as the bus comes up to a no-overtaking
  // stretch on its way.
  void callForCarToPass(const engine::VehiclePhysics& v);

  std::unique_ptr<PursuitController> pilot_;
  std::unique_ptr<ProgressWatchdog> watchdog_;
  std::unique_ptr<RuleBreaker> breaker_;
  std::unique_ptr<PursuitController> detour_;
  bool detourTaken_ = false; // one trip the wrong way per level
  bool carToPassCalled_ = false;
  bool engineRequested_ = false;
  bool arrived_ = false;
  bool held_ = false;
  bool gaveUp_ = false;
  bool rejoinPending_ = false;
  float worstLeft_ = 0.0f, worstRight_ = 0.0f, loggedWorst_ = 0.0f;
  float remaining_ = 0.0f;
  float waited_ = 0.0f;
  float traceTimer_ = 0.0f; // where the pilot is, in the debug log now and then
  float halfLength_ = 0.0f; // of the vehicle's body, learnt once per vehicle
  const engine::VehiclePhysics* measured_ = nullptr;
  bool waitingForTraffic_ = false;
  bool waitingAtZone_ = false; // a train, a ship or traffic with the right of way passes
  int indicating_ = 0;
};

} // namespace autopilot
