// The ad orchestrator on the house network: the formats it loads for each device class, the
// request flags it serves (each reset when handled, or kept while ads are impossible), the
// rewarded payout, the app-open ad on resume, and its life across scene loads.

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ad_orchestrator_fixture.h"
#include "core/game_event.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "services/banner_camera_adjustment.h"

using namespace engine;
using platform::AdNetworkSdk;
using platform::AdSize;

namespace {

// These tests drive the ad manager the way the game does: a request is an integer flag in the
// in-memory store, which the manager's per-frame poll sees, resets and turns into a call on the
// network. The results are read back from the flags, the manager's ad objects and the network's
// record of what is on screen. Stepping with frames() alone does not make the network deliver,
// while run() settles it after each frame, so the choice between them decides when loads and
// closings arrive. Memory, connection and screen size have to be set before started(), which
// builds the manager and starts the ads.
class AdsCallerManagerTest : public testing_support::AdOrchestratorFixture {};

TEST_F(AdsCallerManagerTest, AFullDeviceLoadsEveryFormatAndShowsTheStandardBannerAtOnce) {
  AdsCallerManager& m = started();
  // By now started() has run 2 x 0.2 + 0.1 = 0.5 s, enough for two network delays in a row: the
  // initialisation and then the loads.
  EXPECT_TRUE(m.bannerView && m.mrecView && m.smartBannerView);
  EXPECT_FALSE(m.lowEndSmartBannerView);
  for (auto* ad : {m.interstitialHighFloor.get(), m.interstitialMedFloor.get(), m.interstitialLowFloor.get()}) {
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->IsLoaded());
  }
  // The low-end formats stand in for the full set on weaker devices, so with 4096 MB neither of
  // them may exist.
  EXPECT_FALSE(m.interstitialLowEnd);
  ASSERT_TRUE(m.rewardedAd);
  EXPECT_TRUE(m.rewardedAd->IsLoaded());
  EXPECT_TRUE(m.appOpenAd);
  EXPECT_TRUE(AdNetworkSdk::BannerVisible(AdSize::Banner));
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::MediumRectangle)) << "hidden until requested";
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::SmartBanner)) << "hidden until requested";
}

// One flag each: what serving it does, checked after the frame that served it.
struct FlagCase {
  // Becomes the suffix of the generated test's name, so it must be unique within the suite and
  // made of letters, digits or underscores.
  const char* name;
  std::string_view flag;
  // Judged 0.4 s after the serving frame, so that a banner requested again has had time to load.
  std::function<bool(AdsCallerManager&)> served;
};

class RequestFlagTest : public AdsCallerManagerTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RequestFlagTest, EachFlagIsServedAndResetInTheFrameThatSeesIt) {
  AdsCallerManager& m = started();
  m.ShowMRECBanner(); // so that hiding it has something to do
  m.ShowSmartBanner();
  // Kept for comparing addresses later; the view behind it may be gone by then.
  const auto* oldBanner = m.bannerView.get();
  request(GetParam().flag);
  // Exactly one frame: a flag that was served a frame late would still read 1 below.
  frames(1);
  EXPECT_EQ(stored(GetParam().flag), 0) << "not reset";
  // 0.4 s outlasts the 0.2 s load but is well short of the 2 s interstitial and the 3 s video, so
  // a full-screen ad is still up when it is checked.
  run(2 * kLatency);
  EXPECT_TRUE(GetParam().served(m));
  // Visibility proves nothing for this flag, since the old banner was visible too; a different
  // view object does.
  if (GetParam().flag == PrefKeys::kBannerAdRegenerate) {
    EXPECT_NE(m.bannerView.get(), oldBanner);
  }
}

// The hide cases check the manager's own state and what the network displays, because the two
// could drift apart. They mean something because the test body has shown the medium rectangle and
// the smart banner first, and the standard banner shows itself on loading.
INSTANTIATE_TEST_SUITE_P(
    Flags, RequestFlagTest,
    ::testing::Values(
        FlagCase{"Pause", PrefKeys::kPauseAdCallDB,
                 [](AdsCallerManager&) { return AdNetworkSdk::CurrentFullScreen().active; }},
        FlagCase{"LevelComplete", PrefKeys::kLvlCompleteAdCallDB,
                 [](AdsCallerManager&) { return AdNetworkSdk::CurrentFullScreen().active; }},
        FlagCase{"LevelFailed", PrefKeys::kLvlFailedAdCallDB,
                 [](AdsCallerManager&) { return AdNetworkSdk::CurrentFullScreen().active; }},
        FlagCase{"Reward", PrefKeys::kRewardAdCallDB,
                 [](AdsCallerManager&) { return AdNetworkSdk::CurrentFullScreen().rewarded; }},
        FlagCase{
            "MRECShow", PrefKeys::kMRECAdCallDBShow,
            [](AdsCallerManager& m) { return m.isMRECActive && AdNetworkSdk::BannerVisible(AdSize::MediumRectangle); }},
        FlagCase{"MRECHide", PrefKeys::kMRECAdCallDBHide,
                 [](AdsCallerManager& m) {
                   return !m.isMRECActive && !AdNetworkSdk::BannerVisible(AdSize::MediumRectangle);
                 }},
        FlagCase{"SmartShow", PrefKeys::kSmartBannerAdCallDBShow,
                 [](AdsCallerManager& m) {
                   return m.isSmartBannerActive && AdNetworkSdk::BannerVisible(AdSize::SmartBanner);
                 }},
        FlagCase{"SmartHide", PrefKeys::kSmartBannerAdCallDBHide,
                 [](AdsCallerManager& m) {
                   return !m.isSmartBannerActive && !AdNetworkSdk::BannerVisible(AdSize::SmartBanner);
                 }},
        FlagCase{"BannerShow", PrefKeys::kBannerAdCallDBShow,
                 [](AdsCallerManager& m) { return m.IsBannerActive && AdNetworkSdk::BannerVisible(AdSize::Banner); }},
        FlagCase{"BannerHide", PrefKeys::kBannerAdCallDBHide,
                 [](AdsCallerManager& m) { return !m.IsBannerActive && !AdNetworkSdk::BannerVisible(AdSize::Banner); }},
        FlagCase{"Regenerate", PrefKeys::kBannerAdRegenerate,
                 [](AdsCallerManager&) { return AdNetworkSdk::BannerVisible(AdSize::Banner); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsCallerManagerTest, TwoInterstitialRequestsInOneFrameAreServedOnePerFrame) {
  AdsCallerManager& m = started();
  int shown = 0;
  GameEventListener counter;
  // The listener needs its event before it registers, as registering is what attaches it to that
  // event.
  counter.Event_ = m.OnInterstitialShow;
  counter.eventRaise.addListener([&shown] { ++shown; });
  counter.RegisterSelf();
  // Both flags are raised before a frame runs, so the same poll finds them together. The pause
  // flag is taken first and the level-complete flag stays at 1 for the next frame.
  PPMAdCaller::SetAdCall(AdType::Interstitial, AdLocation::LevelPause, true);
  PPMAdCaller::SetAdCall(AdType::Interstitial, AdLocation::LevelClear, true);
  frames(1);
  EXPECT_EQ(stored(PrefKeys::kPauseAdCallDB), 0);
  EXPECT_EQ(stored(PrefKeys::kLvlCompleteAdCallDB), 1) << "served in the same frame";
  EXPECT_EQ(shown, 1);
  frames(1);
  EXPECT_EQ(stored(PrefKeys::kLvlCompleteAdCallDB), 0);
  EXPECT_TRUE(fullScreen());
  // The listener and the counter it captures are locals of this test, so it leaves the event
  // before they go out of scope.
  counter.UnregisterSelf();
}

TEST_F(AdsCallerManagerTest, AShownInterstitialIsReplacedAndTheNextFloorServesMeanwhile) {
  AdsCallerManager& m = started();
  m.ShowIntAd();
  ASSERT_TRUE(fullScreen());
  // No frame has run since the ad was shown, so the replacement is already in the field but cannot
  // have loaded yet.
  EXPECT_FALSE(m.interstitialHighFloor->IsLoaded()) << "a fresh high floor is loading";
  // 2.1 s passes both the 2 s countdown and the 0.2 s load of the replacement.
  run(kInterstitialSeconds + 0.1);
  EXPECT_FALSE(fullScreen()) << "an interstitial closes when its countdown ends";
  // Showing the high floor must leave the medium one untouched, so that there is an ad to show
  // while the replacement loads.
  ASSERT_TRUE(m.interstitialMedFloor->IsLoaded());
  EXPECT_TRUE(m.interstitialHighFloor->IsLoaded());
}

// Conditions under which no ad may be served; the flags wait for them to pass.
struct ImpossibleCase {
  const char* name;
  // Gets the store because one condition lives there; the others change device overrides and
  // ignore it.
  std::function<void(platform::PreferenceStore&)> impose;
  std::function<void(platform::PreferenceStore&)> lift;
};

class AdsImpossibleTest : public AdsCallerManagerTest, public ::testing::WithParamInterface<ImpossibleCase> {};

TEST_P(AdsImpossibleTest, RequestsStayPendingAndAreServedWhenAdsBecomePossibleAgain) {
  // The ads are loaded before the condition is imposed, so what is tested is the refusal to serve
  // and not a lack of ads.
  started();
  GetParam().impose(store);
  run(1.1); // past the once-a-second look at the network
  PPMAdCaller::SetAdCall(AdType::Reward, AdLocation::MenuReward, true);
  PPMAdCaller::ShowHideMREC(true);
  run(0.5);
  // A flag still at 1 is the pending request itself; resetting it here would lose the request.
  EXPECT_EQ(stored(PrefKeys::kRewardAdCallDB), 1);
  EXPECT_EQ(stored(PrefKeys::kMRECAdCallDBShow), 1);
  EXPECT_FALSE(fullScreen());
  GetParam().lift(store);
  // Again longer than the one-second network check. The video can have started at most 1.1 s ago,
  // so its 3 s are not over when it is looked for.
  run(1.1);
  EXPECT_EQ(stored(PrefKeys::kRewardAdCallDB), 0);
  EXPECT_EQ(stored(PrefKeys::kMRECAdCallDBShow), 0);
  EXPECT_TRUE(AdNetworkSdk::CurrentFullScreen().rewarded);
}

// The memory limit is inclusive: exactly 512 MB already rules ads out. The offline case comes back
// on carrier data, not the local network the fixture starts with, so either kind of connection
// must do. Device overrides need no clean-up here, because the fixture's destructor clears them.
INSTANTIATE_TEST_SUITE_P(
    Conditions, AdsImpossibleTest,
    ::testing::Values(
        ImpossibleCase{"PServicesDB", [](auto& s) { s.setInt(PrefKeys::kPServicesDB, 2); },
                       [](auto& s) { s.setInt(PrefKeys::kPServicesDB, 0); }},
        ImpossibleCase{"Offline", [](auto&) { Device::setNetworkOverride(NetworkReachability::NotReachable); },
                       [](auto&) { Device::setNetworkOverride(NetworkReachability::ReachableViaCarrierDataNetwork); }},
        ImpossibleCase{"MemoryAtTheLimit", [](auto&) { Device::setSystemMemoryOverrideMB(512); },
                       [](auto&) { Device::setSystemMemoryOverrideMB(4096); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Devices that start with too little for ads: nothing is loaded, nothing is served.
struct StartCase {
  const char* name;
  int memoryMB;
  bool offline;
  // The number stored under the services key: 0 allows ads, while 1 here and 2 in the conditions
  // above both stop them.
  int servicesOff;
  // The expected isInitiated, which is not the same as having ads: at 512 MB or with services off
  // the manager counts as initiated and still loads nothing, and offline it does not get that far.
  bool initiated;
};

class AdsStartTest : public AdsCallerManagerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AdsStartTest, NoAdLoadsAndNoRequestIsServed) {
  const StartCase& c = GetParam();
  // All three settings come before started(), since the choice of what to load is made while the
  // ads start.
  Device::setSystemMemoryOverrideMB(c.memoryMB);
  if (c.offline) Device::setNetworkOverride(NetworkReachability::NotReachable);
  store.setInt(PrefKeys::kPServicesDB, c.servicesOff);
  AdsCallerManager& m = started();
  EXPECT_EQ(m.isInitiated, c.initiated);
  EXPECT_FALSE(m.bannerView || m.mrecView || m.smartBannerView || m.lowEndSmartBannerView);
  EXPECT_FALSE(m.interstitialHighFloor || m.interstitialLowEnd || m.rewardedAd || m.appOpenAd);
  PPMAdCaller::SetAdCall(AdType::Interstitial, AdLocation::LevelFail, true);
  run(1.0);
  EXPECT_FALSE(fullScreen());
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::Banner));
}

INSTANTIATE_TEST_SUITE_P(Devices, AdsStartTest,
                         ::testing::Values(StartCase{"Exactly512MB", 512, false, 0, true},
                                           StartCase{"Offline", 4096, true, 0, false},
                                           StartCase{"ServicesOff", 4096, false, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsCallerManagerTest, AMediumLowEndDeviceGetsOnlyTheLowEndBannerAndInterstitial) {
  // 1500 MB falls between the two other tiers tested here: 800 MB, which does not poll the flags,
  // and 4096 MB, which loads the full set.
  Device::setSystemMemoryOverrideMB(1500);
  AdsCallerManager& m = started();
  EXPECT_TRUE(m.lowEndSmartBannerView);
  EXPECT_FALSE(m.bannerView || m.mrecView || m.smartBannerView);
  ASSERT_TRUE(m.interstitialLowEnd);
  EXPECT_FALSE(m.interstitialHighFloor || m.rewardedAd);
  EXPECT_TRUE(AdNetworkSdk::BannerVisible(AdSize::SmartBanner)) << "the low-end banner shows itself";

  // This tier has no medium rectangle, and its smart banner is the separate low-end one. The
  // requests must still be reset, or they would stay pending for good, but they may not touch the
  // low-end banner.
  PPMAdCaller::ShowHideMREC(true);
  PPMAdCaller::ShowHideSmartBanner(false);
  frames(1);
  EXPECT_EQ(stored(PrefKeys::kMRECAdCallDBShow), 0);
  EXPECT_EQ(stored(PrefKeys::kSmartBannerAdCallDBHide), 0);
  EXPECT_TRUE(AdNetworkSdk::BannerVisible(AdSize::SmartBanner)) << "the reset request did nothing";

  PPMAdCaller::SetAdCall(AdType::Reward, AdLocation::MenuReward, true);
  // 0.4 s is enough for the 0.2 s load, so if the first request were going to show its video, it
  // would be up by now.
  run(2 * kLatency);
  EXPECT_FALSE(fullScreen()) << "the first rewarded request only loads a video";
  PPMAdCaller::SetAdCall(AdType::Reward, AdLocation::MenuReward, true);
  frames(1);
  EXPECT_TRUE(AdNetworkSdk::CurrentFullScreen().rewarded) << "a later one shows it";
  // The 3 s video has to end first, so that the full-screen ad checked below is the interstitial.
  run(kRewardedSeconds + 0.1);
  PPMAdCaller::SetAdCall(AdType::Interstitial, AdLocation::LevelClear, true);
  frames(1);
  // Comparing unit ids shows that the low-end interstitial was served, not just some full-screen
  // ad.
  EXPECT_EQ(AdNetworkSdk::CurrentFullScreen().unitId, m.interstitialLowEndUnitId);
}

TEST_F(AdsCallerManagerTest, TheLowEndTierNeverPollsButItsLowEndBannerStillShowsItself) {
  Device::setSystemMemoryOverrideMB(800);
  AdsCallerManager& m = started();
  EXPECT_TRUE(m.isInitiated);
  EXPECT_TRUE(AdNetworkSdk::BannerVisible(AdSize::SmartBanner));
  PPMAdCaller::SetAdCall(AdType::Interstitial, AdLocation::LevelPause, true);
  PPMAdCaller::SetAdCall(AdType::Reward, AdLocation::MenuReward, true);
  PPMAdCaller::ShowHideBanner(true);
  // A whole second of frames leaves the three flags at 1, whereas the 1500 MB tier resets its
  // flags in the next frame.
  run(1.0);
  EXPECT_EQ(stored(PrefKeys::kPauseAdCallDB), 1);
  EXPECT_EQ(stored(PrefKeys::kRewardAdCallDB), 1);
  EXPECT_EQ(stored(PrefKeys::kBannerAdCallDBShow), 1);
  EXPECT_FALSE(fullScreen());
}

struct VideoEnd {
  const char* name;
  std::function<void()> end; // none: the video is watched to the end
  // The expected value of the stored reward flag and also the expected number of completion
  // events.
  int paid;
};

class RewardedPayoutTest : public AdsCallerManagerTest, public ::testing::WithParamInterface<VideoEnd> {};

TEST_P(RewardedPayoutTest, AVideoPaysOnceWhenWatchedToTheEndAndNothingWhenClosed) {
  AdsCallerManager& m = started();
  int completions = 0;
  GameEventListener counter;
  counter.Event_ = m.onRewardComplete;
  counter.eventRaise.addListener([&completions] { ++completions; });
  counter.RegisterSelf();
  PPMAdCaller::SetAdCall(AdType::Reward, AdLocation::MenuReward, true);
  frames(1);
  ASSERT_TRUE(AdNetworkSdk::CurrentFullScreen().rewarded);
  run(1.0);
  // A case built with nullptr holds an empty function, which tests false and so takes the branch
  // that watches on: 1 s already played plus 3 s more passes the video's 3 s.
  if (GetParam().end)
    GetParam().end();
  else
    run(kRewardedSeconds); // watched to the end
  // Leaves time for the closing to arrive, for the payout to happen on a later frame and for the
  // next video to load.
  run(1.0);
  EXPECT_FALSE(fullScreen());
  EXPECT_EQ(stored(PrefKeys::kRewardWacthed), GetParam().paid);
  EXPECT_EQ(completions, GetParam().paid);
  // Keeps polling well after the payout, to catch a reward that is granted again in a later frame.
  run(3.0);
  EXPECT_EQ(completions, GetParam().paid) << "paid again";
  ASSERT_TRUE(m.rewardedAd);
  EXPECT_TRUE(m.rewardedAd->IsLoaded()) << "a fresh video waits for the next request";
  counter.UnregisterSelf();
}

// The cancel case leaves the button held down; the fixture's destructor releases all input, so it
// does not leak into the next test.
INSTANTIATE_TEST_SUITE_P(Endings, RewardedPayoutTest,
                         ::testing::Values(VideoEnd{"WatchedToTheEnd", nullptr, 1},
                                           VideoEnd{"ClosedEarly", [] { AdNetworkSdk::CloseFullScreen(); }, 0},
                                           VideoEnd{"EscapeOrB", [] { Input::setButton(actions::kCancel, true); }, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A behaviour whose every frame lets the network deliver while the frame is running.
class MidFrameNetwork : public Behaviour {
public:
  // Filled in when the component is created, which the test does on its own thread, the one that
  // also runs the frames.
  std::thread::id mainThread = std::this_thread::get_id();
  int storeWritesSeenMidFrame = 0;

protected:
  void update() override {
    // The reward flag is read on both sides of the delivery. A change between the two reads would
    // mean that the network's callback wrote the store itself instead of leaving it to the main
    // thread.
    const int before = platform::PreferenceStore::instance().getInt(PrefKeys::kRewardWacthed);
    AdNetworkSdk::Settle(); // the network reports now, from its thread, inside this frame
    if (platform::PreferenceStore::instance().getInt(PrefKeys::kRewardWacthed) != before) ++storeWritesSeenMidFrame;
  }
};

TEST_F(AdsCallerManagerTest, EventsFromTheNetworksThreadChangeGameStateOnTheMainThreadOnly) {
  // Made before the orchestrator, so its update runs first in each frame.
  auto& network = GameObject::create("MidFrameNetwork").addComponent<MidFrameNetwork>();
  // Uses build() and not started(), because started() would settle the network between frames, and
  // this test wants deliveries inside a frame.
  AdsCallerManager& m = build();
  std::vector<std::thread::id> raisedOn;
  GameEventListener onComplete;
  onComplete.Event_ = m.onRewardComplete;
  onComplete.eventRaise.addListener([&raisedOn] { raisedOn.push_back(std::this_thread::get_id()); });
  onComplete.RegisterSelf();
  m.InitiateAdsNow();
  // Plain frames are enough, as the behaviour above settles the network in each one. At the 0.02 s
  // per frame assumed below, 60 frames are 1.2 s, well past the initialisation and the load.
  for (int i = 0; i < 60; ++i) frames(1);
  ASSERT_TRUE(m.rewardedAd && m.rewardedAd->IsLoaded());
  PPMAdCaller::SetAdCall(AdType::Reward, AdLocation::LevelSkipReward, true);
  // (3 + 1) / 0.02 is about 200 frames, so the video ends and a second remains for the payout.
  for (int i = 0; i < static_cast<int>((kRewardedSeconds + 1) / 0.02); ++i) frames(1);
  EXPECT_EQ(stored(PrefKeys::kRewardWacthed), 1);
  // Stops the test here unless there was exactly one payout, which also keeps the index below in
  // range.
  ASSERT_EQ(raisedOn.size(), 1u);
  EXPECT_EQ(raisedOn[0], network.mainThread);
  EXPECT_EQ(network.storeWritesSeenMidFrame, 0) << "the network's thread wrote the store";
  onComplete.UnregisterSelf();
}

TEST_F(AdsCallerManagerTest, TheAppOpenAdShowsOnResumeAndIsReplacedWhenDismissed) {
  AdsCallerManager& m = started();
  ASSERT_TRUE(m.appOpenAd);
  LogCapture log;
  // Pausing and resuming use the same notification, so the manager must react to false alone.
  eng().notifyApplicationPause(true);
  frames(1);
  EXPECT_FALSE(fullScreen()) << "pausing shows nothing";
  eng().notifyApplicationPause(false);
  run(0.1);
  EXPECT_TRUE(AdNetworkSdk::CurrentFullScreen().appOpen);
  EXPECT_TRUE(m.isShowingAppOpenAd);
  eng().notifyApplicationPause(false); // a second resume while it shows does nothing
  AdNetworkSdk::CloseFullScreen();
  // 0.5 s covers the dismissal and the 0.2 s load of the replacement.
  run(2 * kLatency + 0.1);
  EXPECT_FALSE(m.isShowingAppOpenAd);
  EXPECT_TRUE(log.contains("AppOpenAd presented."));
  EXPECT_TRUE(log.contains("AppOpenAd dismissed."));
  ASSERT_TRUE(m.appOpenAd) << "a new one was requested";
  // Showing again also depends on isShowingAppOpenAd having been cleared by the dismissal; if it
  // stayed set, this resume would be ignored like the second one above.
  eng().notifyApplicationPause(false);
  run(0.1);
  EXPECT_TRUE(AdNetworkSdk::CurrentFullScreen().appOpen) << "the new one shows on the next resume";
}

struct ConsentCase {
  const char* name;
  // The player's choice as stored: 1 means personalised, and 0 is the refusal tested here.
  int stored;
  bool consent;
  std::vector<std::string> keywords;
  // Compared as a whole, so an extra entry fails too: a refusal must send the npa mark and must
  // not carry the colour along.
  std::map<std::string, std::string> extras;
};

class AdConsentTest : public AdsCallerManagerTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdConsentTest, EveryRequestCarriesThePlayersPersonalisationChoice) {
  AdsCallerManager& m = started();
  store.setInt(PrefKeys::kPersonalizedAds, GetParam().stored);
  m.UpdateAdsPersonalizationSettings();
  EXPECT_EQ(m.showPersonalizedAds, GetParam().stored == 1);
  // Regenerating the banner forces a new request after the choice has changed; the last request
  // would otherwise be one from the start-up.
  PPMAdCaller::RegenerateBannerAd();
  frames(1);
  const platform::AdRequest r = AdNetworkSdk::LastRequest();
  EXPECT_EQ(r.keywords, GetParam().keywords);
  EXPECT_EQ(r.extras, GetParam().extras);
  EXPECT_EQ(AdNetworkSdk::MediationConsent(), GetParam().consent);
}

INSTANTIATE_TEST_SUITE_P(Choices, AdConsentTest,
                         ::testing::Values(ConsentCase{"Personalised", 1, true, {"game"}, {{"color_bg", "9B30FF"}}},
                                           ConsentCase{"NotPersonalised", 0, false, {}, {{"npa", "1"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsCallerManagerTest, TestIdsReplaceTheBannerInterstitialAndRewardedIdsButNotTheAppOpenId) {
  GameObject& obj = GameObject::create("Orchestrator");
  AdsCallerManager* m = nullptr;
  {
    // The flag and the ids are set while the batch is open, and the replacement is checked after
    // it closes. Set any later, they would come too late for the component's start-up, which swaps
    // the ids.
    CreationBatch batch;
    m = &obj.addComponent<AdsCallerManager>();
    m->useTestIDs = true;
    m->bannerUnitId = m->mrecUnitId = m->interstitialLowEndUnitId = "own";
    m->rewardedUnitId = m->appOpenUnitId = "own";
  }
  EXPECT_EQ(m->bannerUnitId, platform::kTestBannerUnitId);
  // The medium rectangle has no test id of its own and shares the banner's.
  EXPECT_EQ(m->mrecUnitId, platform::kTestBannerUnitId);
  EXPECT_EQ(m->interstitialLowEndUnitId, platform::kTestInterstitialUnitId);
  EXPECT_EQ(m->rewardedUnitId, platform::kTestRewardedUnitId);
  EXPECT_EQ(m->appOpenUnitId, "own");
}

TEST_F(AdsCallerManagerTest, TheOrchestratorOutlivesSceneLoadsAndASecondOneGivesWay) {
  SceneManager::registerScene(20, "First", [] {});
  // The second scene's builder creates a rival manager, so the load itself brings about the
  // conflict.
  SceneManager::registerScene(21, "Second", [] { GameObject::create("Second").addComponent<AdsCallerManager>(); });
  SceneManager::loadScene(20);
  AdsCallerManager& m = started();
  // A request made just before the load is served after it.
  PPMAdCaller::SetAdCall(AdType::Interstitial, AdLocation::LevelClear, true);
  // The flag lives in the store and not in the scene, so it survives the load and the surviving
  // manager finds it in its next poll.
  SceneManager::loadScene(21);
  frames(2);
  // The address must be that of the first manager: the newcomer is the one to go, because the
  // first holds the loaded ads.
  ASSERT_EQ(AdsCallerManager::instance.get(), &m);
  EXPECT_EQ(AdsCallerManager::Instance(), &m);
  EXPECT_EQ(findObjectsOfType<AdsCallerManager>(true).size(), 1u) << "the second orchestrator was not destroyed";
  EXPECT_EQ(stored(PrefKeys::kLvlCompleteAdCallDB), 0);
  EXPECT_TRUE(fullScreen());
  EXPECT_TRUE(m.adsCanvas && m.adsCanvas->showing()) << "the notice came with it";
}

TEST_F(AdsCallerManagerTest, TheNoticeThatAnAdIsComingHidesAfterItsDelayEvenWhilePaused) {
  AdsCallerManager& m = started();
  ASSERT_TRUE(m.adsCanvas);
  // With the time scale at 0 scaled time stands still, so the notice can only hide if its delay
  // counts unscaled time. run() measures unscaled time as well, so its loop still ends.
  Time::setTimeScale(0);
  m.ShowIntAd();
  EXPECT_TRUE(m.adsCanvas->showing());
  run(m.adsCanvas->delayTime + 0.1);
  EXPECT_FALSE(m.adsCanvas->showing());
  // The time scale is global, so it goes back to 1 for whatever runs next.
  Time::setTimeScale(1);
}

} // namespace

namespace {

TEST_F(AdsCallerManagerTest, OnAPortraitScreenNoBannerShows) {
  // Turned before the ads start, because the standard banner shows itself as soon as it has
  // loaded.
  Screen::setSize(720, 1280);
  AdsCallerManager& m = started();
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::Banner)) << "the loaded banner showed itself";
  PPMAdCaller::ShowHideBanner(true);
  PPMAdCaller::ShowHideSmartBanner(true);
  frames(1);
  // The manager may not record a banner as active when it refused to show it, or its state would
  // disagree with the screen.
  EXPECT_FALSE(m.IsBannerActive || m.isSmartBannerActive);
  EXPECT_FALSE(AdNetworkSdk::BannerVisible(AdSize::Banner) || AdNetworkSdk::BannerVisible(AdSize::SmartBanner));
  Screen::setSize(1280, 720);
}

TEST_F(AdsCallerManagerTest, TheViewAndTheHudMakeRoomWhileABannerShowsAlongTheTop) {
  GameObject& camObj = GameObject::create("Main Camera");
  auto& camera = camObj.addComponent<Camera>();
  platform::Canvas& hudCanvas = platform::Canvas::create("HUD");
  GameObject& hud = platform::widgets::object("HudPanel", hudCanvas.transform());
  // Stretched over the whole canvas, so that a change in the HUD's rectangle can only come from
  // the adjustment.
  platform::RectTransform::of(hud).stretch();
  scenes::addBannerCameraAdjustment(camera, &hud);
  // Measured before the ads start, as the full size that the later rectangles are compared with.
  const platform::Rect fullHud = platform::RectTransform::of(hud).screenRect();
  AdsCallerManager& m = started();
  ASSERT_TRUE(AdNetworkSdk::BannerVisible(AdSize::Banner));
  // Gives the camera adjustment just over a second to notice the banner; the same wait follows the
  // hiding below.
  run(1.1);
  auto* adjust = camObj.getComponent<BannerCameraAdjustment>();
  ASSERT_NE(adjust, nullptr);
  EXPECT_FLOAT_EQ(camera.rect.height, adjust->rect.height);
  const platform::Rect shrunk = platform::RectTransform::of(hud).screenRect();
  EXPECT_FLOAT_EQ(shrunk.y, fullHud.y) << "the HUD keeps the bottom";
  // The y axis runs upwards, so the bottom edge stays and the top edge scales: with a height of
  // 0.9, for example, a top at 720 would come down to 648.
  EXPECT_NEAR(shrunk.yMax(), fullHud.yMax() * adjust->rect.height, 0.5f) << "the strip above is the banner's";
  // On the 720 high screen the HUD's top must lie below 670 to clear the banner.
  EXPECT_LT(shrunk.yMax(), static_cast<float>(Screen::height()) - 50) << "a 50 high banner at the top covers the HUD";

  m.HideBanner();
  run(1.1);
  // Hiding the banner must give back the full height, not leave the view shrunk.
  EXPECT_FLOAT_EQ(camera.rect.height, 1.0f);
  EXPECT_FLOAT_EQ(platform::RectTransform::of(hud).screenRect().yMax(), fullHud.yMax());
}

} // namespace
