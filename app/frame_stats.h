#pragma once
// Collects the engine's frame times over a run and prints the figures at its end (--stats).

#include <array>
#include <iosfwd>
#include <vector>

#include "platform/engine/frame_times.h"

namespace app {

// Seconds since the process started (the kernel's start time, so dynamic loading counts too).
double secondsSinceProcessStart();
// The most resident memory the process has held so far, in MB.
double peakResidentMB();

class FrameStats {
public:
  void add(const engine::FrameTimes& frame);
  int frames() const { return static_cast<int>(totals_.size()); }
  // Frame time at this fraction (0.5 the median, 0.99 the 99th percentile), in seconds; 0
  // without frames.
  double percentile(double fraction) const;
  // Mean time per frame of a phase, in seconds.
  double phaseMean(engine::FramePhase phase) const;
  // Start-up figures printed with the frame times: seconds from process start to the first
  // drawn frame (negative: none was drawn) and of loading the first scene; peak RSS in MB.
  void setStartup(double firstFrameSeconds, double sceneLoadSeconds, double peakRssMB);
  // "frames N, median X ms, p99 Y ms", one line with the mean of each phase and, once set,
  // one line of start-up figures.
  void print(std::ostream& out) const;

private:
  bool startupSet_ = false;
  double firstFrame_ = -1, sceneLoad_ = 0, peakRss_ = 0;
  std::vector<double> totals_;
  std::array<double, engine::kFramePhaseCount> phaseSums_{};
};

} // namespace app
