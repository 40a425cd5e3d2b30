#pragma once
// How long the last frame took, in total and split by the phases of the frame loop.

#include <array>
#include <chrono>
#include <cstddef>

namespace engine {

enum class FramePhase { Input, Physics, Behaviours, Timers, Routines, UI, Render, Store };
inline constexpr std::size_t kFramePhaseCount = 8;
// Lower-case names for read-outs, in the order of FramePhase.
inline constexpr std::array<const char*, kFramePhaseCount> kFramePhaseNames = {
    "input", "physics", "behaviours", "timers", "routines", "ui", "render", "store"};

struct FrameTimes {
  double totalSeconds = 0;
  std::array<double, kFramePhaseCount> phaseSeconds{};
};

// Adds the time since the last mark to a phase: one steady-clock read per phase.
class PhaseTimer {
public:
  explicit PhaseTimer(FrameTimes& out) : out_(out), start_(Clock::now()), last_(start_) { out_ = {}; }
  void mark(FramePhase phase) {
    const auto now = Clock::now();
    out_.phaseSeconds[static_cast<std::size_t>(phase)] += std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }
  void finish() { out_.totalSeconds = std::chrono::duration<double>(last_ - start_).count(); }

private:
  using Clock = std::chrono::steady_clock;
  FrameTimes& out_;
  Clock::time_point start_, last_;
};

} // namespace engine
