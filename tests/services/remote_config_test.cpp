// The remote settings reaching the game's value assets: each kind parsed by its own rule (ints
// and floats only above 0, bools as True/False, strings as they come), a text that does not
// parse or a key nobody knows leaves everything as it was, the controller's event follows, the
// newest controller is the one that listens; and the analytics sender's consent and names.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "core/game_event.h"
#include "core/value_asset_registry.h"
#include "platform/analytics.h"
#include "services/custom_analytics.h"
#include "services/remote_config_controller.h"
#include "support/engine_test.h"

using namespace engine;
using platform::AnalyticsService;

namespace {

// Pushes JSON settings through AnalyticsService and checks the value assets a
// RemoteConfigController keeps up to date. The order matters: the game's values are registered
// first, then a controller is created and given a frame to start listening, and only then do
// settings arrive, taking effect on the following frame. The registry and the analytics service
// outlive a single test, so the fixture resets both. A second fixture at the end points the
// analytics service at a temporary folder and reads the event file it writes.
class RemoteConfigTest : public testing_support::EngineTest {
protected:
  RemoteConfigTest() {
    ValueAssetRegistry::instance().clear();
    RemoteConfigController::registerGameValues();
  }
  ~RemoteConfigTest() override {
    AnalyticsService::shutdown();
    ValueAssetRegistry::instance().clear();
  }
  RemoteConfigController& controller() {
    auto& c = GameObject::create("RemoteConfigController").addComponent<RemoteConfigController>();
    frames(1); // its first frame: it lists the assets and listens
    return c;
  }
  template <class A>
  std::shared_ptr<A> asset(RemoteConfigController::Keys key) {
    // The key's name is the link between a setting and its asset, so the same text serves in the
    // JSON and in the registry. The type asked for has to match the kind registered for the key.
    return ValueAssetRegistry::instance().find<A>(RemoteConfigController::keyName(key));
  }
  void arrive(const std::string& json) {
    // A fatal assertion returns from this helper only; the calling test goes on after it.
    ASSERT_TRUE(AnalyticsService::applyRemoteSettingsText(json));
    frames(1); // announced on the next frame
  }
};

TEST_F(RemoteConfigTest, EachKindTakesItsSettingByItsOwnRule) {
  using K = RemoteConfigController::Keys;
  RemoteConfigController& c = controller();
  int downloads = 0;
  GameEventListener counter;
  counter.Event_ = c.onRemoteConfigDownload;
  counter.eventRaise.addListener([&] { ++downloads; });
  counter.RegisterSelf();
  // The expected columns are running totals, not the effect of one row. The 7 from the first row
  // stays through the rejected 0, -3 and 2.5 until a later row sets 9, so rows cannot be reordered
  // or removed on their own.
  struct Case {
    const char* what;
    const char* json;
    int rewarded;     // RewardedAdMultiple (int, built-in 2000)
    float price;      // PriceMultiple (float, built-in 1)
    bool testAds;     // TestAds (bool, built-in false)
    std::string adId; // Ads_AD (string, built-in "")
  } cases[] = {
      {"a whole number replaces", R"({"RewardedAdMultiple": "7"})", 7, 1.0f, false, ""},
      {"0 leaves it", R"({"RewardedAdMultiple": "0"})", 7, 1.0f, false, ""},
      {"a negative number leaves it", R"({"RewardedAdMultiple": "-3"})", 7, 1.0f, false, ""},
      {"a number that is not whole leaves it", R"({"RewardedAdMultiple": "2.5"})", 7, 1.0f, false, ""},
      {"a float replaces", R"({"PriceMultiple": "1.5"})", 7, 1.5f, false, ""},
      {"a float of text leaves it", R"({"PriceMultiple": "abc"})", 7, 1.5f, false, ""},
      {"a boolean switches on", R"({"TestAds": "True"})", 7, 1.5f, true, ""},
      {"False switches off", R"({"TestAds": "False"})", 7, 1.5f, false, ""},
      {"JSON values count as their text", R"({"TestAds": true, "RewardedAdMultiple": 9})", 9, 1.5f, true, ""},
      {"a string comes as it is", R"({"Ads_AD": "house-1"})", 9, 1.5f, true, "house-1"},
      {"an unknown key changes nothing", R"({"NoSuchValue": "5"})", 9, 1.5f, true, "house-1"},
  };
  int expectedDownloads = 0;
  for (const Case& k : cases) {
    arrive(k.json);
    ++expectedDownloads;
    EXPECT_EQ(asset<IntValue>(K::RewardedAdMultiple)->value, k.rewarded) << k.what;
    EXPECT_FLOAT_EQ(asset<FloatValue>(K::PriceMultiple)->value, k.price) << k.what;
    EXPECT_EQ(asset<BoolValue>(K::TestAds)->value, k.testAds) << k.what;
    EXPECT_EQ(asset<StringValue>(K::Ads_AD)->value, k.adId) << k.what;
    // The event is raised once for each arrival, including those that change no asset, such as the
    // rejected 0 or the unknown key.
    EXPECT_EQ(downloads, expectedDownloads) << k.what;
  }
}

TEST_F(RemoteConfigTest, TheNewestControllerWinsAndTheOlderOneGoes) {
  RemoteConfigController& first = controller();
  // Taken before the second controller exists, as the reference named first dangles once its
  // object is destroyed. The Ref can still be tested then and reads as false.
  const Ref<GameObject> firstObject(first.gameObject());
  RemoteConfigController& second = controller();
  EXPECT_FALSE(firstObject) << "the older controller's object is destroyed at once";
  EXPECT_EQ(RemoteConfigController::Instance.get(), &second);
  arrive(R"({"RewardedAdMultiple": "3100"})");
  // 3100 differs from the built-in 2000, so this passes only if the remaining controller took the
  // setting.
  EXPECT_EQ(asset<IntValue>(RemoteConfigController::Keys::RewardedAdMultiple)->value, 3100);
}

TEST_F(RemoteConfigTest, TheControllerOutlivesSceneLoads) {
  RemoteConfigController& c = controller();
  const Ref<GameObject> object(c.gameObject());
  // The new scene has no controller of its own, so a setting applied after the load can only have
  // been handled by the one that was carried over.
  SceneManager::registerScene(7, "Other", [] { GameObject::create("Something"); });
  SceneManager::loadScene(7);
  frames(2);
  EXPECT_TRUE(object);
  arrive(R"({"TestAds": "True"})");
  EXPECT_TRUE(asset<BoolValue>(RemoteConfigController::Keys::TestAds)->value);
}

// Each test gets a folder named after itself, so events written by one are not read by another. It
// is emptied at the start as well, in case an interrupted run left a file behind.
class CustomAnalyticsTest : public testing_support::EngineTest {
protected:
  CustomAnalyticsTest() {
    folder =
        std::filesystem::temp_directory_path() /
        ("busgame-custom-analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
  }
  ~CustomAnalyticsTest() override {
    // The service is stopped before its folder is removed, so it is no longer writing there.
    AnalyticsService::shutdown();
    std::filesystem::remove_all(folder);
  }
  std::string fileText() {
    // Events may still be buffered, so they are pushed to disk before the file is read.
    AnalyticsService::flush();
    std::ifstream in(folder / AnalyticsService::kEventFile);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path folder;
};

TEST_F(CustomAnalyticsTest, EventsGoOutWithConsentOnlyAndSpacesBecomeUnderscores) {
  AnalyticsService::Settings s;
  s.folder = folder.string();
  AnalyticsService::initialise(s);
  // The refused event goes first and the service is not restarted in between, so an event held
  // back until consent came would show up in the file too.
  for (const bool consent : {false, true}) {
    AnalyticsService::setSubmissionEnabled(consent);
    CustomAnalytics::eventMessage(std::string("S_OWM_") + (consent ? "Mission 2 Race" : "Declined Run"));
  }
  const std::string text = fileText();
  EXPECT_NE(text.find("\"S_OWM_Mission_2_Race\""), std::string::npos) << text;
  // Searches for the first word only, which would be found whether or not the spaces had been
  // replaced.
  EXPECT_EQ(text.find("Declined"), std::string::npos) << "sent without consent: " << text;

  CustomAnalytics::LevelProgression(4, CustomAnalytics::FAILED_LEVEL);
  // Consent is still on from the last pass of the loop. The 9 stands for a status with no name of
  // its own, which is written as undefined instead of being dropped.
  CustomAnalytics::LevelProgression(4, 9);
  const std::string after = fileText();
  EXPECT_NE(after.find("\"status\":\"fail\""), std::string::npos) << after;
  EXPECT_NE(after.find("\"status\":\"undefined\""), std::string::npos) << after;
}

} // namespace
