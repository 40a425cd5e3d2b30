#pragma once
// Collects the engine's frame times over a run and prints the figures at its end (--stats).

#include <array>
#include <iosfwd>
#include <vector>

#include "platform/engine/frame_times.h"

namespace app {

class FrameStats {
public:
  void add(const engine::FrameTimes& frame);
  int frames() const { return static_cast<int>(totals_.size()); }
  // Frame time at this fraction (0.5 the median, 0.99 the 99th percentile), in seconds; 0
  // without frames.
  double percentile(double fraction) const;
  // Mean time per frame of a phase, in seconds.
  double phaseMean(engine::FramePhase phase) const;
  // "frames N, median X ms, p99 Y ms" and one line with the mean of each phase.
  void print(std::ostream& out) const;

private:
  std::vector<double> totals_;
  std::array<double, engine::kFramePhaseCount> phaseSums_{};
};

} // namespace app
