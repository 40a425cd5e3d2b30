#pragma once
// The device tier: low-end and high-end are decided once, from the device's memory, the first
// time they are asked, and kept in the store from then on. On its first frame it tunes the
// quality settings to the tier.

#include "platform/engine.h"

class OptimizationsANR : public engine::Behaviour {
public:
  static constexpr int kLowEndBelowMB = 1024;
  static constexpr int kHighEndAboveMB = 4024;

  bool testingEditor = false; // forces the low-end tier (stored, so it stays)

  static bool IsLowEnd();
  static bool IsHighEnd();
  // Sets the quality level on both the engine and the renderer.
  static void applyQualityLevel(int level);
  // Tunes the quality settings to the device's tier; a level started straight from the command
  // line, which skips the title screen, calls it too.
  static void applyDeviceTier(bool forceLowEnd = false);

protected:
  void start() override;
};
