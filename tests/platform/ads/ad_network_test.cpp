// The house-ad network on its own thread: answers take the load latency on the engine clock,
// callbacks arrive on the network's thread, the main-thread executor runs work in the next
// frame, and a rewarded video reports its reward only when it was watched to the end.

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ad_network.h"
#include "platform/engine.h"
#include "support/engine_test.h"

using namespace platform;

namespace {

// What the callbacks reported, and from which threads (they may run off the main thread).
struct Journal {
  // Guards both lists, since the network's thread appends while the test reads.
  std::mutex m;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void add(std::string e) {
    std::lock_guard lock(m);
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
  // Returns a copy made under the lock, so the caller can compare it while further callbacks
  // arrive.
  std::vector<std::string> list() {
    std::lock_guard lock(m);
    return events;
  }
  bool anyOn(std::thread::id id) {
    std::lock_guard lock(m);
    for (auto t : threads)
      if (t == id) return true;
    return false;
  }
};

// Sets up a network that fills every request after 0.5 s, and gives the tests helpers to advance
// the clock, initialise the network and load a video. Handlers write into the journal, which the
// test reads after run() has let the deliveries happen.
class AdNetworkTest : public testing_support::EngineTest {
protected:
  AdNetworkTest() {
    // The connection is forced on, so the results don't depend on the machine that runs the tests.
    engine::Device::setNetworkOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    AdNetworkSettings s;
    s.loadLatencySeconds = 0.5;
    s.fillRate = 1.0;
    s.interstitialSeconds = 2.0;
    s.rewardedSeconds = 3.0;
    AdNetworkSdk::Configure(s);
    AdNetworkSdk::SetPromotions({{"mode", "Career", "Drive the routes.", "Pin"}});
  }
  ~AdNetworkTest() override {
    // Ends the engine while the journal still exists. The base class would release it only after
    // this class's members, which the callbacks write to, are gone. The network override is
    // global, so it is cleared for the next test.
    engine_.reset();
    engine::Device::setNetworkOverride(std::nullopt);
  }
  // Runs frames for `s` seconds, letting the network deliver what fell due after each.
  void run(double s) {
    const double end = engine::Time::unscaledTime() + s;
    // The small tolerance keeps rounding in the summed frame times from adding one frame too many.
    while (engine::Time::unscaledTime() < end - 1e-9) {
      frames(1);
      AdNetworkSdk::Settle();
    }
  }
  void initialise() {
    bool done = false;
    AdNetworkSdk::Initialize([&done] { done = true; });
    // Just over the 0.5 s latency, so the answer has been delivered by the time it is checked.
    run(0.6);
    ASSERT_TRUE(done);
  }
  std::unique_ptr<RewardedAd> loadedVideo() {
    auto video = std::make_unique<RewardedAd>("unit/rewarded");
    // The handlers are in place before the load starts, so no report can be missed. They hold a
    // pointer to the fixture, and "loaded" is therefore the first journal entry of a test that
    // uses this helper.
    video->OnAdLoaded = [this] { journal.add("loaded"); };
    video->OnUserEarnedReward = [this](AdReward) { journal.add("earned"); };
    video->OnAdClosed = [this] { journal.add("closed"); };
    video->LoadAd(AdRequest{});
    run(0.6);
    EXPECT_TRUE(video->IsLoaded());
    return video;
  }
  Journal journal;
};

TEST_F(AdNetworkTest, ALoadIsAnsweredAfterItsLatencyOnTheEngineClockFromTheNetworksThread) {
  initialise();
  InterstitialAd ad("unit/interstitial");
  ad.OnAdLoaded = [this] { journal.add("loaded"); };
  ad.LoadAd(AdRequest{});
  run(0.4);
  EXPECT_FALSE(ad.IsLoaded()) << "answered before its latency";
  EXPECT_TRUE(journal.list().empty());
  // Brings the total to 0.6 s, past the 0.5 s latency. The journal must then hold exactly one
  // entry, which also rules out a repeated callback.
  run(0.2);
  EXPECT_TRUE(ad.IsLoaded());
  EXPECT_EQ(journal.list(), std::vector<std::string>{"loaded"});
  EXPECT_FALSE(journal.anyOn(std::this_thread::get_id())) << "a callback ran on the main thread";
}

// One reason for a load to fail, with the exact text the failure callback must give.
struct FailureCase {
  const char* name;
  bool initialise;
  double fillRate;
  bool offline;
  const char* error;
};

class AdLoadFailureTest : public AdNetworkTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdLoadFailureTest, ALoadThatCannotBeFilledReportsWhy) {
  const FailureCase& c = GetParam();
  // Starts from the fixture's settings and changes the fill rate alone, so the latency stays 0.5
  // s.
  AdNetworkSettings s = AdNetworkSdk::Settings();
  s.fillRate = c.fillRate;
  AdNetworkSdk::Configure(s);
  if (c.initialise) initialise();
  // The connection is cut after initialising, so it is the load that fails and not the start-up.
  if (c.offline) engine::Device::setNetworkOverride(engine::NetworkReachability::NotReachable);
  run(1.1); // past the network's once-a-second look at the connection
  InterstitialAd ad("unit/interstitial");
  std::string error;
  // Atomic because the callback that sets it runs on the network's thread.
  std::atomic<bool> loaded{false};
  ad.OnAdLoaded = [&loaded] { loaded = true; };
  ad.OnAdFailedToLoad = [this](std::string e) { journal.add(std::move(e)); };
  ad.LoadAd(AdRequest{});
  run(0.6);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(ad.IsLoaded());
  EXPECT_EQ(journal.list(), std::vector<std::string>{c.error});
}

// Each case breaks one condition and keeps the others good. The uninitialised one, for example, is
// online with a full fill rate, so its error can have no other cause.
INSTANTIATE_TEST_SUITE_P(Failures, AdLoadFailureTest,
                         ::testing::Values(FailureCase{"NotInitialised", false, 1.0, false,
                                                       "The network is not initialised."},
                                           FailureCase{"NoFill", true, 0.0, false, "No fill."},
                                           FailureCase{"Offline", true, 1.0, true, "No network connection."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, TheFillRateDecidesTheShareOfLoadsThatFindAnAd) {
  AdNetworkSettings s = AdNetworkSdk::Settings();
  s.fillRate = 0.5;
  AdNetworkSdk::Configure(s);
  initialise();
  std::vector<std::unique_ptr<InterstitialAd>> ads;
  for (int i = 0; i < 200; ++i) {
    ads.push_back(std::make_unique<InterstitialAd>("unit/" + std::to_string(i)));
    ads.back()->LoadAd(AdRequest{});
  }
  run(0.6);
  int filled = 0;
  for (const auto& ad : ads) filled += ad->IsLoaded() ? 1 : 0;
  // Of 200 loads at a rate of 0.5, 100 are expected with a standard deviation of about 7. The
  // limits lie 30 away, more than four deviations, so a chance failure is very rare.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
}

TEST_F(AdNetworkTest, TheMainThreadExecutorRunsWorkFromTheNetworksThreadInTheNextFrame) {
  // Set after the work is queued, so once the test sees it true the work is known to be waiting.
  std::atomic<bool> posted{false};
  std::optional<std::thread::id> ranOn;
  AdNetworkSdk::Initialize([&] {
    MainThreadExecutor::ExecuteInUpdate([&] { ranOn = std::this_thread::get_id(); });
    posted = true;
  });
  // The network delivers in Settle, after the frame has run, and the loop stops right there. The
  // queued work therefore has had no frame to run in yet. The limit of 100 ends the wait if no
  // answer comes.
  for (int i = 0; i < 100 && !posted; ++i) {
    frames(1);
    AdNetworkSdk::Settle();
  }
  ASSERT_TRUE(posted);
  EXPECT_FALSE(ranOn) << "ran before the next frame began";
  frames(1);
  ASSERT_TRUE(ranOn);
  EXPECT_EQ(*ranOn, std::this_thread::get_id());
}

// One way for a video to end and the events it should report after "loaded". closeByKey counts
// only when the video is not watched to the end.
struct VideoEnding {
  const char* name;
  bool watchToEnd;
  bool closeByKey;
  std::vector<std::string> reported;
};

class RewardedEndingTest : public AdNetworkTest, public ::testing::WithParamInterface<VideoEnding> {};

TEST_P(RewardedEndingTest, TheRewardIsReportedOnlyForAVideoWatchedToTheEnd) {
  const VideoEnding& c = GetParam();
  initialise();
  auto video = loadedVideo();
  video->Show();
  // Half a second of the 3 s video passes, which leaves the 2.5 s checked below.
  run(0.5);
  const AdNetworkSdk::Showing showing = AdNetworkSdk::CurrentFullScreen();
  ASSERT_TRUE(showing.active);
  EXPECT_TRUE(showing.rewarded);
  EXPECT_NEAR(showing.secondsLeft, 2.5, 0.05) << "the countdown follows the clock";
  EXPECT_EQ(showing.title, "Career");
  if (c.watchToEnd) {
    // Reaches 3.1 s in all, just past the end of the video.
    run(2.6);
  } else if (c.closeByKey) {
    // The button is held for one frame and released, so the close comes from a single press.
    engine::Input::setButton(engine::actions::kCancel, true);
    frames(1);
    engine::Input::setButton(engine::actions::kCancel, false);
    run(0.1);
  } else {
    EXPECT_TRUE(AdNetworkSdk::CloseFullScreen());
    run(0.1);
  }
  // Leaves time for a late report, so a reward arriving after an early close would show up in the
  // journal.
  run(1.0);
  EXPECT_FALSE(AdNetworkSdk::CurrentFullScreen().active);
  std::vector<std::string> expected = {"loaded"};
  expected.insert(expected.end(), c.reported.begin(), c.reported.end());
  EXPECT_EQ(journal.list(), expected);
  EXPECT_FALSE(video->IsLoaded()) << "a shown video is spent";
}

// The order counts too: a video watched to the end reports the reward before the close.
INSTANTIATE_TEST_SUITE_P(Endings, RewardedEndingTest,
                         ::testing::Values(VideoEnding{"WatchedToTheEnd", true, false, {"earned", "closed"}},
                                           VideoEnding{"ClosedByItsControl", false, false, {"closed"}},
                                           VideoEnding{"ClosedByEscapeOrB", false, true, {"closed"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, AnAdDestroyedWhileLoadingReportsNothingAndAnUnloadedVideoFailsToShow) {
  initialise();
  auto ad = std::make_unique<InterstitialAd>("unit/interstitial");
  ad->OnAdLoaded = [this] { journal.add("loaded"); };
  ad->LoadAd(AdRequest{});
  // No time has passed since the load began, so the answer is still outstanding. The run of 0.7 s
  // below goes past the latency, and a callback that survived would add "loaded" to the journal.
  ad->Destroy();
  ad.reset();
  RewardedAd video("unit/rewarded");
  video.OnAdFailedToShow = [this](std::string e) { journal.add("failed: " + e); };
  video.Show();
  run(0.7);
  EXPECT_EQ(journal.list(), std::vector<std::string>{"failed: The ad is not ready."});
  EXPECT_FALSE(AdNetworkSdk::CurrentFullScreen().active);
}

TEST_F(AdNetworkTest, ABannerShowsOnlyOnceLoadedAndHidesOnRequestFromAnyThread) {
  initialise();
  BannerView banner("unit/banner", AdSize::Banner, AdPosition::TopRight);
  // Show is called from inside the load callback, so the banner appears without the main thread
  // asking for it.
  banner.OnBannerAdLoaded = [&banner] { banner.Show(); }; // from the network's thread
  banner.LoadAd(AdRequest{});
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::Banner));
  run(0.6);
  EXPECT_TRUE(AdNetworkSdk::BannerVisible(AdSize::Banner));
  // Visibility is asked for by size, and a banner of one size must not count for another.
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::MediumRectangle));
  banner.Hide();
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::Banner));
  // Shown again first, so that Destroy has a banner to take away and not one that is already
  // hidden.
  banner.Show();
  banner.Destroy();
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::Banner));
}

TEST_F(AdNetworkTest, AnAppOpenAdArrivesThroughItsLoadCallbackAndReportsItsShowing) {
  initialise();
  // Filled in by the load callback on the network's thread, so it is touched under the mutex.
  std::shared_ptr<AppOpenAd> held;
  std::mutex m;
  AppOpenAd::Load("unit/app-open", AdOrientation::LandscapeLeft, AdRequest{},
                  [&](std::shared_ptr<AppOpenAd> ad, std::string error) {
                    std::lock_guard lock(m);
                    held = std::move(ad);
                    journal.add("load: " + error);
                  });
  run(0.6);
  std::shared_ptr<AppOpenAd> ad;
  {
    // Takes its own reference under the lock and lets go of it before setting handlers and showing
    // the ad.
    std::lock_guard lock(m);
    ad = held;
  }
  ASSERT_TRUE(ad);
  // The handlers are set before Show, because the presenting and the impression are reported as
  // soon as the ad is up.
  ad->OnAdDidPresentFullScreenContent = [this] { journal.add("presented"); };
  ad->OnAdDidRecordImpression = [this] { journal.add("impression"); };
  ad->OnAdDidDismissFullScreenContent = [this] { journal.add("dismissed"); };
  ad->Show();
  run(0.1);
  EXPECT_TRUE(AdNetworkSdk::CurrentFullScreen().appOpen);
  AdNetworkSdk::CloseFullScreen();
  run(0.1);
  // A load that succeeds passes an empty error, which is why the first entry is "load: " with
  // nothing after it.
  EXPECT_EQ(journal.list(), (std::vector<std::string>{"load: ", "presented", "impression", "dismissed"}));
}

} // namespace
