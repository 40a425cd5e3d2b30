// The --stats read-out: percentiles by nearest rank, phase means, and the printed figures.

#include <gtest/gtest.h>
#include <sstream>

#include "app/frame_stats.h"

namespace {

// Takes milliseconds and stores seconds, the unit FrameTimes holds. Just the render phase is
// filled, so the Physics mean checked further down stays exactly 0.
engine::FrameTimes frame(double totalMs, double renderMs = 0) {
  engine::FrameTimes t;
  t.totalSeconds = totalMs * 1e-3;
  t.phaseSeconds[static_cast<size_t>(engine::FramePhase::Render)] = renderMs * 1e-3;
  return t;
}

TEST(FrameStats, PercentilesAreNearestRankFrameTimes) {
  // 37 and 100 share no factor, so (i * 37) % 100 + 1 gives each value from 1 to 100 once, out of
  // order: 1, 38, 75, 12 and so on.
  app::FrameStats stats;
  EXPECT_EQ(stats.percentile(0.5), 0.0) << "no frames yet";
  // 1..100 ms in a shuffled order.
  for (int i = 0; i < 100; ++i) stats.add(frame(static_cast<double>((i * 37) % 100 + 1)));
  // With 100 samples the rank is the fraction times 100, rounded up: 0.011 gives 1.1, so rank 2
  // and 2 ms. Fraction 0.0 has no rank of its own and must yield the smallest sample.
  struct Case {
    double fraction, ms;
  } cases[] = {{0.5, 50}, {0.99, 99}, {1.0, 100}, {0.0, 1}, {0.011, 2}};
  for (const Case& c : cases) EXPECT_NEAR(stats.percentile(c.fraction) * 1e3, c.ms, 1e-9) << c.fraction;
  EXPECT_EQ(stats.frames(), 100);
}

TEST(FrameStats, PrintsFramesPercentilesAndEveryPhase) {
  app::FrameStats stats;
  stats.add(frame(2, 1));
  stats.add(frame(4, 3));
  EXPECT_NEAR(stats.phaseMean(engine::FramePhase::Render), 2e-3, 1e-12);
  EXPECT_EQ(stats.phaseMean(engine::FramePhase::Physics), 0.0);
  std::ostringstream out;
  stats.print(out);
  const std::string text = out.str();
  // Two samples show that nothing is interpolated: 0.5 * 2 is rank 1, so the median is 2 ms and
  // not 3, and 0.99 * 2 = 1.98 rounds up to rank 2.
  EXPECT_NE(text.find("frames 2, median 2.0000 ms, p99 4.0000 ms"), std::string::npos) << text;
  for (const char* phase : engine::kFramePhaseNames) EXPECT_NE(text.find(phase), std::string::npos) << phase;
  EXPECT_NE(text.find("render 2.0000"), std::string::npos) << text;
}

TEST(FrameStats, PrintsTheStartUpFiguresOnceTheyAreSet) {
  // A negative first-frame time stands for a run that drew nothing, and the text then says so
  // instead of printing a number.
  struct Case {
    double firstFrame;
    const char* expected;
  } cases[] = {{0.4321, "first frame 0.432 s after start, scene load 0.120 s, peak RSS 150.5 MB"},
               {-1, "no frame drawn, scene load 0.120 s, peak RSS 150.5 MB"}};
  for (const Case& c : cases) {
    app::FrameStats stats;
    stats.add(frame(2));
    std::ostringstream before;
    stats.print(before);
    EXPECT_EQ(before.str().find("scene load"), std::string::npos) << "nothing before they are set";
    stats.setStartup(c.firstFrame, 0.12, 150.5);
    std::ostringstream out;
    stats.print(out);
    EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
  }
}

TEST(FrameStats, TheProcessClockAndPeakMemoryReadThisProcess) {
  const double age = app::secondsSinceProcessStart();
  EXPECT_GT(age, 0.0);
  EXPECT_LT(age, 3600.0);
  EXPECT_GE(app::secondsSinceProcessStart(), age) << "it only moves on";
  EXPECT_GT(app::peakResidentMB(), 1.0);
}

} // namespace
