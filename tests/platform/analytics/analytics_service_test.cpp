// The analytics service as the game uses it: events reach the file only once started and with
// submission on, each with its session and time, and all of them by a clean quit; remote
// settings from a good, a malformed and an unreachable address, announced on the main thread,
// with the last good copy kept in the data folder.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics.h"
#include "support/engine_test.h"

namespace fs = std::filesystem;
using platform::AnalyticsService;

namespace {

// Gives every test a folder of its own under the system's temporary directory, named after the
// test, so event files and saved settings do not pass from one test to another.
class AnalyticsServiceTest : public testing_support::EngineTest {
protected:
  AnalyticsServiceTest() {
    folder = fs::temp_directory_path() /
             ("busgame-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that ended before the destructor could leave files here, and these tests would read
    // them back as their own events or saved settings.
    fs::remove_all(folder);
    // A parameterised test's name contains a slash, as in KeepTheSavedCopyAndSayWhyOnce/0, so the
    // path can be two levels deep and needs create_directories.
    fs::create_directories(folder);
  }
  ~AnalyticsServiceTest() override {
    // The service is static and outlives the fixture, so it is stopped before its folder is
    // removed. A test may already have shut it down, so a second call has to be harmless.
    AnalyticsService::shutdown();
    fs::remove_all(folder);
  }
  AnalyticsService::Settings settings(std::string url = {}) const {
    AnalyticsService::Settings s;
    s.folder = folder.string();
    s.remoteSettingsUrl = std::move(url);
    s.fetchTimeoutSeconds = 2.0;
    return s;
  }
  // Reads one JSON value per line. parse throws on a broken line, so a half-written event fails
  // the test instead of being skipped; a file that does not exist gives an empty list.
  std::vector<nlohmann::json> events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(folder / AnalyticsService::kEventFile);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name) << text;
    return "file://" + (folder / name).string();
  }
  // Steps frames until the fetch has been answered (the service announces on a frame).
  void waitForAnnouncement(const int& heard, int atLeast) {
    // Gives up quietly after 400 rounds, about two seconds of sleeping, so callers must check the
    // count themselves. The sleep gives the fetch real time, which stepping frames alone may not.
    for (int i = 0; i < 400 && heard < atLeast; ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  fs::path folder;
};

TEST_F(AnalyticsServiceTest, EventsAreWrittenOnlyOnceStartedAndWithConsent) {
  std::string error;
  EXPECT_FALSE(AnalyticsService::sendDesignEvent("Menu_S", &error));
  EXPECT_NE(error.find("not started"), std::string::npos) << error;

  AnalyticsService::initialise(settings());
  EXPECT_FALSE(AnalyticsService::sendDesignEvent("Menu_S", &error)) << "no consent yet";
  EXPECT_NE(error.find("consent"), std::string::npos) << error;
  AnalyticsService::setSubmissionEnabled(true);
  EXPECT_TRUE(AnalyticsService::sendDesignEvent("S_L_0"));
  EXPECT_TRUE(AnalyticsService::sendProgressionEvent(AnalyticsService::Progression::Complete, "0"));
  // Withdrawing consent refuses new events but keeps the two already accepted, which is why
  // exactly two lines are expected after the shutdown.
  AnalyticsService::setSubmissionEnabled(false);
  EXPECT_FALSE(AnalyticsService::sendDesignEvent("C_L_0"));
  const std::string session = AnalyticsService::sessionId();
  AnalyticsService::shutdown(); // a clean quit writes out what is queued

  const auto written = events();
  // An assertion rather than an expectation, because the lines below index the first two entries.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0]["event"], "S_L_0");
  EXPECT_EQ(written[0]["kind"], "design");
  EXPECT_EQ(written[1]["kind"], "progression");
  EXPECT_EQ(written[1]["status"], "complete");
  for (const auto& e : written) {
    EXPECT_EQ(e["session"], session);
    EXPECT_EQ(e["consent"], true);
    // Ten characters of date, a T, twelve of time with milliseconds and a closing Z make 24.
    EXPECT_EQ(e["time"].get<std::string>().size(), 24u) << "an ISO time with milliseconds, UTC";
  }
}

TEST_F(AnalyticsServiceTest, GoodSettingsAreAnnouncedOnTheMainThreadAndKept) {
  const std::string url = write("good.json", R"({"RewardedAdMultiple": "2500", "TestAds": true, "Rate": 0.5})");
  int heard = 0;
  std::thread::id heardOn;
  // Subscribed before the service starts, so the announcement cannot come before there is a
  // listener.
  AnalyticsService::subscribeRemoteSettingsUpdated([&] {
    ++heard;
    heardOn = std::this_thread::get_id();
  });
  AnalyticsService::initialise(settings(url));
  waitForAnnouncement(heard, 1);
  ASSERT_EQ(heard, 1);
  EXPECT_EQ(heardOn, std::this_thread::get_id());
  // Each fallback differs from the fetched value, so a lookup that missed would show. Values come
  // back as text whatever their JSON type: true reads as "True" and 0.5 as "0.5".
  EXPECT_EQ(AnalyticsService::getRemoteSetting("RewardedAdMultiple", "2000"), "2500");
  EXPECT_EQ(AnalyticsService::getRemoteSetting("TestAds", "False"), "True");
  EXPECT_EQ(AnalyticsService::getRemoteSetting("Rate", "1"), "0.5");
  EXPECT_EQ(AnalyticsService::getRemoteSetting("Absent", "dflt"), "dflt");
  EXPECT_TRUE(fs::exists(folder / AnalyticsService::kSettingsCopy));
}

// One source of settings that must be refused. Only the pointer that makeFile selects is filled,
// the other is null; reason is a piece of the log line expected.
struct BadSource {
  const char* what;
  bool makeFile;
  const char* body; // for a file
  const char* url;  // otherwise
  const char* reason;
};

class AnalyticsBadSettings : public AnalyticsServiceTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(AnalyticsBadSettings, KeepTheSavedCopyAndSayWhyOnce) {
  const BadSource& b = GetParam();
  // The copy a good fetch left last time.
  std::ofstream(folder / AnalyticsService::kSettingsCopy) << R"({"RewardedAdMultiple": "2400"})";
  // Only the pointer filled for this case is read; building a std::string from the null one would
  // be undefined.
  const std::string url = b.makeFile ? write("bad.json", b.body) : b.url;
  engine::LogCapture log;
  int heard = 0;
  AnalyticsService::subscribeRemoteSettingsUpdated([&] { ++heard; });
  AnalyticsService::initialise(settings(url));
  waitForAnnouncement(heard, 1); // the saved copy
  // The announcement just heard was for the saved copy, so the fetch may still be running.
  // Flushing waits for its answer, and the two frames after it give a wrong second announcement
  // the chance to arrive and be counted.
  AnalyticsService::flush();     // the fetch's answer
  frames(2);
  EXPECT_EQ(heard, 1) << "only the saved copy was announced";
  // 2400 can only come from the saved copy, since the fallback passed in is 2000.
  EXPECT_EQ(AnalyticsService::getRemoteSetting("RewardedAdMultiple", "2000"), "2400");
  EXPECT_EQ(log.count("Remote settings: "), 1) << b.what;
  EXPECT_TRUE(log.contains(b.reason)) << b.what;
  EXPECT_TRUE(log.contains("keeping the saved copy")) << b.what;
}

// The first three sources deliver text that is refused for its content: cut off, the wrong root,
// or a value that is itself an object. The other three deliver no text at all.
INSTANTIATE_TEST_SUITE_P(
    Sources, AnalyticsBadSettings,
    ::testing::Values(
        BadSource{"malformed JSON", true, "{\"RewardedAdMultiple\": ", nullptr, "not valid JSON"},
        BadSource{"a list, not an object", true, "[1, 2]", nullptr, "not a JSON object"},
        BadSource{"a nested value", true, "{\"Ads\": {\"on\": true}}", nullptr, "is not a string, number or boolean"},
        BadSource{"a missing file", false, nullptr, "file:///no/such/busgame/settings.json", "gave nothing"},
        BadSource{"a refused connection", false, nullptr, "http://127.0.0.1:9/settings.json", "gave nothing"},
        BadSource{"a scheme that is not allowed", false, nullptr, "ftp://127.0.0.1/settings.json", "gave nothing"}));

TEST_F(AnalyticsServiceTest, WithoutAnySettingsTheBuiltInValuesStayAndTheLineSaysSo) {
  engine::LogCapture log;
  // The folder is new, so there is no saved copy to fall back on and lookups return the caller's
  // own default.
  AnalyticsService::initialise(settings("file:///no/such/busgame/settings.json"));
  AnalyticsService::flush();
  EXPECT_TRUE(log.contains("keeping the built-in values"));
  EXPECT_EQ(AnalyticsService::getRemoteSetting("TestAds", "False"), "False");
  // A failed fetch must leave no copy behind, because a copy in the folder is taken up at the next
  // start as the last good settings.
  EXPECT_FALSE(fs::exists(folder / AnalyticsService::kSettingsCopy));
}

} // namespace
