#pragma once
// Where frame time comes from: the wall clock in a window, a simulated clock in tests and
// headless runs (every frame lasts exactly frameSeconds, so runs repeat and go faster than
// real time).

#include <chrono>

namespace engine {

class Clock {
public:
  virtual ~Clock() = default;
  // Seconds elapsed since the previous call (the first call gives the nominal frame time).
  // A real clock with a frame-rate cap sleeps here until the frame's slot.
  virtual double nextFrameDelta(int targetFrameRate) = 0;
  virtual bool simulated() const = 0;
};

class SimulatedClock final : public Clock {
public:
  explicit SimulatedClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
  double nextFrameDelta(int) override { return frame_; }
  bool simulated() const override { return true; }
  double frameSeconds() const { return frame_; }
  void setFrameSeconds(double s) { frame_ = s; }

private:
  double frame_;
};

class RealClock final : public Clock {
public:
  double nextFrameDelta(int targetFrameRate) override;
  bool simulated() const override { return false; }

private:
  using Steady = std::chrono::steady_clock;
  bool started_ = false;
  Steady::time_point last_{};
};

} // namespace engine
