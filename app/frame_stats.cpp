#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace app {

void FrameStats::add(const engine::FrameTimes& frame) {
  totals_.push_back(frame.totalSeconds);
  for (size_t i = 0; i < engine::kFramePhaseCount; ++i) phaseSums_[i] += frame.phaseSeconds[i];
}

double FrameStats::percentile(double fraction) const {
  if (totals_.empty()) return 0;
  std::vector<double> sorted = totals_;
  // Nearest rank: the smallest time at least this fraction of the frames do not exceed.
  const auto rank = static_cast<size_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size())));
  const size_t index = rank == 0 ? 0 : rank - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return sorted[index];
}

double FrameStats::phaseMean(engine::FramePhase phase) const {
  if (totals_.empty()) return 0;
  return phaseSums_[static_cast<size_t>(phase)] / static_cast<double>(totals_.size());
}

void FrameStats::print(std::ostream& out) const {
  char line[160];
  std::snprintf(line, sizeof line, "frames %d, median %.4f ms, p99 %.4f ms\n", frames(), percentile(0.5) * 1e3,
                percentile(0.99) * 1e3);
  out << line << "per frame (mean ms):";
  for (size_t i = 0; i < engine::kFramePhaseCount; ++i) {
    std::snprintf(line, sizeof line, " %s %.4f", engine::kFramePhaseNames[i],
                  phaseMean(static_cast<engine::FramePhase>(i)) * 1e3);
    out << line;
  }
  out << "\n";
}

} // namespace app
