// Opening the sound device: a machine without a sound card gets one warning of the game's
// own and silent play, never a screen of the sound library's error lines.

#include <gtest/gtest.h>
#include <string>

#include "platform/window.h"
#include "support/engine_test.h"

namespace {

class SoundDevice : public testing_support::EngineTest {};

TEST_F(SoundDevice, OpensQuietlyOrSaysOnceThatTheGamePlaysSilently) {
  engine::LogCapture log;
  platform::PresentationConfig c;
  c.audio = true;
  testing::internal::CaptureStderr();
  platform::Presentation& p = platform::Presentation::install(eng(), c);
  frames(2);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
  int warnings = 0;
  for (const engine::LogLine& l : log.lines())
    if (l.level >= engine::LogLevel::Warning) ++warnings;
  if (p.backendError().empty()) {
    EXPECT_EQ(warnings, 0) << "a sound device opened";
  } else {
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(log.count("plays silently"), 1) << p.backendError();
  }
}

} // namespace
