#pragma once
// The built-in autopilot: plays a level as a player would. It starts the engine through the
// game's own engine control, then drives the registered player vehicle along the level's
// route lane and stops at its end. While the game has the bus (at a bus stop) it waits.

#include <functional>
#include <vector>

#include "app/autopilot/pursuit_controller.h"
#include "platform/engine.h"

namespace autopilot {

class Autopilot : public engine::Behaviour {
public:
  std::vector<PathPoint> route;
  PursuitSettings settings;
  // Presses the game's engine control (the HUD's engine button).
  std::function<void()> startEngine;
  float engineDelay = 1.0f; // seconds after the first frame

  bool arrived() const { return arrived_; }
  // The game has taken the bus (a bus stop gliding it in, controls off): the pilot waits.
  bool held() const { return held_; }
  float remainingDistance() const { return remaining_; }

protected:
  void start() override;
  void update() override;

private:
  std::unique_ptr<PursuitController> pilot_;
  bool engineRequested_ = false;
  bool arrived_ = false;
  bool held_ = false;
  float remaining_ = 0.0f;
  float waited_ = 0.0f;
};

} // namespace autopilot
