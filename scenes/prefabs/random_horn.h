#pragma once
// The bus's random horn: a BusRandomHorn on a "Horn" child of the bus, with its own source at
// the bus and three horn clips, and the driver's habit of giving a toot now and then while the
// bus is on the move.

#include "platform/engine.h"
#include "platform/vehicle_physics.h"

class BusRandomHorn;

namespace scenes {

BusRandomHorn& addRandomHorn(engine::GameObject& bus);

// Presses the horn after a random stretch of driving (engine running, moving faster than
// minKmh), then draws the next stretch.
class HornAtRandomIntervals : public engine::Behaviour {
public:
  engine::Ref<BusRandomHorn> horn;
  float minSeconds = 30.0f, maxSeconds = 90.0f;
  float minKmh = 10.0f;

  // Seconds of driving until the next toot.
  float untilNext() const { return untilNext_; }
  // Draws the next stretch anew (after the settings change).
  void restartCountdown();

protected:
  void start() override;
  void update() override;

private:
  engine::Ref<engine::VehiclePhysics> bus_;
  float untilNext_ = 0;
};

} // namespace scenes
