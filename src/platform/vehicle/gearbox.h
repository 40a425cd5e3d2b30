#pragma once
// The gearbox: gear ratios, the gear in use and when to shift (internal to the vehicle).

#include <string>
#include <vector>

namespace engine {

enum class GearboxMode { Manual, SemiAutomatic, Automatic };

class Gearbox {
public:
  std::vector<float> ratios{3.4f, 1.9f, 1.4f, 1.0f, 0.75f, 0.62f}; // forward gears 1..n
  float reverseRatio = 3.2f;
  float finalDrive = 4.1f;
  float shiftThreshold = 0.85f; // fraction of the rev limit at which automatic gears shift up
  float shiftPause = 0.4f;      // seconds between automatic shifts

  // -1 reverse, 0 neutral, 1..n forward.
  int gear() const { return gear_; }
  int topGear() const { return static_cast<int>(ratios.size()); }
  // Clamped to the gears that exist; returns whether the gear changed.
  bool select(int gear);
  float ratio() const;
  // Automatic choice of forward gear from the engine speed; returns true on a shift.
  bool autoShift(float wheelRpm, float maxRpm, float dt);
  float engineRpmAt(float wheelRpm, int gear) const;
  std::string label() const;

private:
  int gear_ = 1;
  float sinceShift_ = 10.0f;
};

} // namespace engine
