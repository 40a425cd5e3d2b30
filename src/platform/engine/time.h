#pragma once
// Frame time of the running engine. Scaled time follows the time scale (0 pauses it);
// unscaled and real time do not.

namespace engine {

class Time {
public:
  // Scaled seconds of this frame (inside a physics step: the fixed step).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  // Negative values are taken as 0.
  static void setTimeScale(float scale);
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float seconds);
  // Longest frame the scaled clock accepts; longer frames are cut to it (1/3 s by default).
  static float maximumDeltaTime();
  // Scaled seconds since start (inside a physics step: the fixed-step time).
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static double fixedTime();
  static unsigned long long frameCount();
  static bool inFixedTimeStep();
  // How far the frame lies between the last two physics steps, 0..1 (for drawing).
  static float fixedInterpolation();
};

} // namespace engine
