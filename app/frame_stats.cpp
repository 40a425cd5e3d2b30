#include "app/frame_stats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace app {

namespace {
// The steady clock when this file's statics were built: close to the start when the kernel's
// start time cannot be read.
const auto kLoadedAt = std::chrono::steady_clock::now();

// The process's start, in seconds since boot, from /proc/self/stat (field 22, in clock ticks).
double startSinceBoot() {
  std::ifstream in("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces; the fields after it are plain numbers.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return -1;
  const long perSecond = sysconf(_SC_CLK_TCK);
  return perSecond > 0 ? static_cast<double>(ticks) / static_cast<double>(perSecond) : -1;
}
} // namespace

double secondsSinceProcessStart() {
  timespec now{};
  const double start = startSinceBoot();
  if (start >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0)
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - kLoadedAt).count();
}

double peakResidentMB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void FrameStats::setStartup(double firstFrameSeconds, double sceneLoadSeconds, double peakRssMB) {
  startupSet_ = true;
  firstFrame_ = firstFrameSeconds, sceneLoad_ = sceneLoadSeconds, peakRss_ = peakRssMB;
}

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
  if (!startupSet_) return;
  if (firstFrame_ >= 0)
    std::snprintf(line, sizeof line, "first frame %.3f s after start, scene load %.3f s, peak RSS %.1f MB\n",
                  firstFrame_, sceneLoad_, peakRss_);
  else
    std::snprintf(line, sizeof line, "no frame drawn, scene load %.3f s, peak RSS %.1f MB\n", sceneLoad_, peakRss_);
  out << line;
}

} // namespace app
