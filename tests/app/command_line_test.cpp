// The executable's options: numbers are read as written and bad values are refused with one
// line naming the option; the developer switch is off unless asked for, and --help shows it.

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "content/json_reader.h"
#include "content/level_records.h"

namespace {

// Parses the arguments after the program name; the exit code when parsing says to stop.
std::optional<int> parse(std::vector<std::string> args, app::Options& out) {
  // The name has to go in before the pointers are taken, since inserting moves the strings. The
  // pointers lead into args, this function's own copy, which is writable and outlives the call.
  args.insert(args.begin(), "busgame");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
}

// An empty result means that parsing lets the program go on. The last case puts the switch between
// other options, so its position must not matter.
TEST(CommandLine, DeveloperShortcutsAreOffUnlessStartedWithDev) {
  struct Case {
    std::vector<std::string> args;
    bool dev;
  } cases[] = {
      {{}, false}, {{"--level", "3"}, false}, {{"--dev"}, true}, {{"--headless", "--dev", "--level", "0"}, true}};
  for (const Case& c : cases) {
    app::Options o;
    EXPECT_EQ(parse(c.args, o), std::nullopt);
    EXPECT_EQ(o.dev, c.dev) << testing::PrintToString(c.args);
  }
}

// The rule-breaking test drive is a developer switch for the autopilot: without both it is
// refused, and it is off unless asked for.
TEST(CommandLine, TheRuleBreakingDriveNeedsDevAndTheAutopilot) {
  struct Case {
    std::vector<std::string> args;
    std::optional<int> code;
    bool breakRules;
  } cases[] = {
      {{"--level", "0", "--autoplay", "--dev"}, std::nullopt, false},
      {{"--level", "0", "--autoplay", "--dev", "--autoplay-break-rules"}, std::nullopt, true},
      {{"--level", "0", "--autoplay", "--autoplay-break-rules"}, 2, false},
      {{"--level", "0", "--dev", "--autoplay-break-rules"}, 2, false},
  };
  // A refused command line is judged by its exit code alone; breakRules is compared only where
  // parsing succeeded, so the last two rows' false is never checked.
  for (const Case& c : cases) {
    app::Options o;
    EXPECT_EQ(parse(c.args, o), c.code) << testing::PrintToString(c.args);
    if (!c.code) {
      EXPECT_EQ(o.breakRules, c.breakRules) << testing::PrintToString(c.args);
    }
  }
}

// Help is a successful stop: exit code 0 and text on standard output, where refused options give 2
// and write to standard error.
TEST(CommandLine, HelpListsTheDeveloperSwitch) {
  app::Options o;
  testing::internal::CaptureStdout();
  const auto code = parse({"--help"}, o);
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_NE(help.find("--dev"), std::string::npos) << help;
  EXPECT_NE(help.find("F9"), std::string::npos) << "says what the switch gives";
}

TEST(CommandLine, TheDeveloperSwitchTakesNoValue) {
  app::Options o;
  // Captured only to keep the expected complaint out of the test's output; the text itself is not
  // checked.
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--dev=yes-please"}, o), 2);
  testing::internal::GetCapturedStderr();
}

TEST(CommandLine, StatsAreOffUnlessAskedFor) {
  app::Options plain, asked;
  EXPECT_EQ(parse({"--headless"}, plain), std::nullopt);
  EXPECT_FALSE(plain.stats);
  EXPECT_EQ(parse({"--headless", "--stats"}, asked), std::nullopt);
  EXPECT_TRUE(asked.stats);
}

// Covers the switch left out, given plainly, and given a value, which is refused with a message
// naming it.
TEST(CommandLine, TheFrameRateReadOutIsShownFromTheStartOnlyWhenAskedFor) {
  app::Options plain, asked;
  EXPECT_EQ(parse({"--headless"}, plain), std::nullopt);
  EXPECT_FALSE(plain.showFps);
  EXPECT_EQ(parse({"--show-fps", "--level", "0"}, asked), std::nullopt);
  EXPECT_TRUE(asked.showFps);
  app::Options refused;
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--show-fps=sometimes"}, refused), 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("--show-fps"), std::string::npos) << err;
}

// Several values sit just past a limit: 18446744073709551616 is 2^64, one more than an unsigned
// 64-bit seed holds, and 2147483648 is one more than a 32-bit int holds. 1e400 is beyond the range
// of a double. Others are numbers in a form that is not accepted, such as 0x10, +5 and 5s.
TEST(CommandLine, BadNumbersAreRefusedWithOneLineNamingTheOptionAndValue) {
  struct Case {
    std::string option, value;
    std::vector<std::string> extra = {};
  } cases[] = {
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "-inf"},
      {"--seconds", "-1"},
      {"--seconds", "0"},
      {"--seconds", "1e400"},
      {"--seconds", "5s"},
      {"--seconds", ""},
      {"--frame-seconds", "nan"},
      {"--frame-seconds", "infinity"},
      {"--frame-seconds", "0"},
      {"--frame-seconds", "2"},
      {"--at", "nan", {"--screenshot", "/tmp/shot.png"}},
      {"--at", "inf", {"--screenshot", "/tmp/shot.png"}},
      {"--at", "-0.5", {"--screenshot", "/tmp/shot.png"}},
      {"--seed", "18446744073709551616"},
      {"--seed", "99999999999999999999999"},
      {"--seed", "-1"},
      {"--seed", "+5"},
      {"--seed", "0x10"},
      {"--seed", "1.5"},
      {"--memory-mb", "0"},
      {"--memory-mb", "4194305"},
      {"--memory-mb", "nan"},
      {"--scene", "-1"},
      {"--scene", "2147483648"},
      {"--scene", "0x1"},
      {"--level", "-1"},
      {"--level", "99999"},
      {"--level", "2147483648"},
      {"--level", "0x3"},
      {"--level", "three"},
      {"--level", "nan"},
  };
  for (const Case& c : cases) {
    // The --at cases bring a --screenshot along, so that the bad time is what gets refused and not
    // a missing companion option.
    std::vector<std::string> args = c.extra;
    args.push_back(c.option);
    args.push_back(c.value);
    app::Options o;
    testing::internal::CaptureStderr();
    const auto code = parse(args, o);
    const std::string error = testing::internal::GetCapturedStderr();
    // Set after the capture has ended, so a failure below can show both the arguments and the
    // message they produced.
    SCOPED_TRACE(testing::PrintToString(args) + " said: " + error);
    EXPECT_EQ(code, 2);
    // For --seconds 5s the message must contain --seconds '5s', with the value quoted as it was
    // typed.
    EXPECT_NE(error.find(c.option + " '" + c.value + "'"), std::string::npos);
    // Exactly one line break, so a usage text printed after the complaint would fail here.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
    EXPECT_EQ(o.level, std::nullopt) << "no level is selected";
  }
}

// Leading zeros must not switch to octal: 010 is 10, not 8. The seed is 2^64 - 1, which a detour
// through a double would round, so it shows that the digits are read as an integer. --at 0 is
// accepted, while -0.5 is refused above.
TEST(CommandLine, NumbersAreReadAsDecimalAndExactly) {
  app::Options o;
  ASSERT_EQ(parse({"--level", "010", "--seed", "18446744073709551615", "--seconds", "2.5", "--frame-seconds", "0.001",
                   "--scene", "007", "--memory-mb", "512", "--screenshot", "/tmp/x.png", "--at", "0"},
                  o),
            std::nullopt);
  EXPECT_EQ(o.level, 10);
  EXPECT_EQ(o.seed, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(o.seconds, 2.5);
  // Exact comparison works because the text and the literal both become the double nearest to
  // 0.001.
  EXPECT_EQ(o.frameSeconds, 0.001);
  EXPECT_EQ(o.scene, 7);
  EXPECT_EQ(o.memoryMB, 512);
  EXPECT_EQ(o.screenshotAt, 0.0);

  // The smallest seed and level, and a frame of a whole second, are still accepted; the table
  // above refuses -1 for the first two and 2 for the last.
  app::Options edges;
  ASSERT_EQ(parse({"--seed", "0", "--frame-seconds", "1", "--level", "0"}, edges), std::nullopt);
  EXPECT_EQ(edges.seed, 0u);
  EXPECT_EQ(edges.frameSeconds, 1.0);
  EXPECT_EQ(edges.level, 0);
}

// The limits come from the level file, so the test follows the list as it grows: with 40 levels,
// 39 is accepted and 40 refused.
TEST(CommandLine, TheLastLevelOfTheListIsPlayableAndTheOneAfterIsNot) {
  const auto list = content::loadLevelList(content::contentPath("levels/levels.json"));
  // Stops here on an empty list, where the unsigned size() - 1 would wrap round to a huge number.
  ASSERT_FALSE(list.levels.empty());
  const std::string last = std::to_string(list.levels.size() - 1), after = std::to_string(list.levels.size());
  app::Options ok, refused;
  EXPECT_EQ(parse({"--level", last}, ok), std::nullopt);
  EXPECT_EQ(ok.level, static_cast<int>(list.levels.size()) - 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(parse({"--level", after}, refused), 2);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_NE(error.find("--level '" + after + "'"), std::string::npos) << error;
  EXPECT_NE(error.find("levels 0 to " + last), std::string::npos) << "says which levels there are: " << error;
}

} // namespace
