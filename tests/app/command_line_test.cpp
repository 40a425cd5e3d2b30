// The executable's options: the developer switch is off unless asked for, and --help shows it.

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// Parses the arguments after the program name; the exit code when parsing says to stop.
std::optional<int> parse(std::vector<std::string> args, app::Options& out) {
  args.insert(args.begin(), "busgame");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), out);
}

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

} // namespace
