// The frame-rate read-out: its text, the smoothing of the frame time and the F3 switch.

#include <gtest/gtest.h>

#include "frontend/fps_display.h"
#include "frontend/frontend_fixture.h"

using namespace engine;

namespace {

struct ReadoutCase {
  float deltaTime;
  const char* text;
};

class FpsReadoutTest : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(FpsReadoutTest, ReadsTheFrameTimeInMillisecondsAndTheFramesPerSecond) {
  EXPECT_EQ(FPSDisplay::readout(GetParam().deltaTime), GetParam().text);
}

// The milliseconds are the frame time times 1000 to one decimal, and the rate is its inverse as a
// whole number: 1/60 s is 16.67 ms, shown as 16.7, and 60 fps.
INSTANTIATE_TEST_SUITE_P(Readouts, FpsReadoutTest,
                         ::testing::Values(ReadoutCase{0.02f, "20.0 ms (50 fps)"},
                                           ReadoutCase{1.0f / 60.0f, "16.7 ms (60 fps)"},
                                           ReadoutCase{0.1f, "100.0 ms (10 fps)"}));

class FpsDisplayTest : public testing_support::FrontEndTest {};

TEST_F(FpsDisplayTest, TheFrameTimeIsSmoothedTowardsTheFramesOfTheClock) {
  auto& fps = GameObject::create("Fps").addComponent<FPSDisplay>();
  EXPECT_EQ(fps.deltaTime, 0.0f);
  frames(1);
  // A tenth of the way from 0 towards the 0.02 s frame.
  EXPECT_NEAR(fps.deltaTime, 0.002f, 1e-6f);
  // With a tenth of the gap closed per frame, 0.02 * 0.9^201 is left after 201 frames, about 1e-11
  // and far within the tolerance.
  frames(200);
  EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-5f);
  EXPECT_EQ(FPSDisplay::readout(fps.deltaTime), "20.0 ms (50 fps)");
}

TEST_F(FpsDisplayTest, F3ShowsAndHidesTheReadout) {
  auto& fps = FPSDisplay::install(false);
  frames(1);
  EXPECT_FALSE(fps.shown);
  // Two presses, the first showing and the second hiding. The key is released for a frame in
  // between, so that the second counts as a new press.
  for (bool expected : {true, false}) {
    Input::setKey(KeyCode::F3, true);
    frames(1);
    Input::setKey(KeyCode::F3, false);
    frames(1);
    EXPECT_EQ(fps.shown, expected);
  }
  // The argument sets the state directly, without a key press.
  EXPECT_TRUE(FPSDisplay::install(true).shown);
}

} // namespace
