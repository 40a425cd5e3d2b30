#pragma once
// The persistent ad orchestrator: made in the boot scene and kept across scene loads, it starts
// the ad network, loads the formats that suit the device, polls the request flags that
// PPMAdCaller writes every frame and shows or hides the ads. A rewarded video watched to the
// end comes back as "RewardWacthed" and onRewardComplete; the scene's own controller grants the
// reward.
//
// Threads: the network reports on its own thread. The initialisation and app-open handlers
// re-post themselves through the network's main-thread executor; the others only log or leave
// a mark (a reward earned, a loading screen to hide, a video to replace) that this component
// applies on the main thread at its next frame, because the preference store and the event
// channels belong to the main thread.

#include <atomic>
#include <memory>
#include <string>

#include "core/game_event.h"
#include "platform/ad_network.h"
#include "platform/engine.h"
#include "services/ads_text_canvas.h"

class AdsCallerManager : public GameEventListenerMB {
public:
  static constexpr int kMedLowEndBelowMB = 1750;
  static constexpr int kBannerMinWidth = 1280;
  static constexpr int kBannerMinHeight = 720;

  // The live orchestrator (registered on creation).
  static inline engine::Ref<AdsCallerManager> instance;
  // The live one, or the first found in the scene (then kept alive across scene loads).
  static AdsCallerManager* Instance();

  // Format switches.
  bool UseBanner = true;
  bool UseMREC = true;
  bool useSmartBanner = true;
  bool useAppOpen = true;
  bool useTestIDs = false;
  // Ad unit identifiers (settings of the build).
  std::string bannerUnitId;
  std::string bannerLowEndUnitId;
  std::string mrecUnitId;
  std::string smartBannerUnitId;
  std::string interstitialHighFloorUnitId;
  std::string interstitialMedFloorUnitId;
  std::string interstitialLowFloorUnitId;
  std::string interstitialLowEndUnitId;
  std::string rewardedUnitId;
  std::string appOpenUnitId;
  int RammmSize = 512; // MB; at or below it no ad is loaded
  bool showPersonalizedAds = true;
  engine::Ref<AdsTextCanvas> adsCanvas;
  // The network's settings and cards, given to it when the ads start.
  platform::AdNetworkSettings networkSettings;
  std::vector<platform::HousePromotion> promotions;

  // Raised channels.
  GameEventRef OnBannerADPShow = std::make_shared<GameEvent>("OnBannerADPShow");
  GameEventRef OnBannerMrectShow = std::make_shared<GameEvent>("OnBannerMrectShow");
  GameEventRef OnBannerSmartShow = std::make_shared<GameEvent>("OnBannerSmartShow");
  GameEventRef OnInterstitialShow = std::make_shared<GameEvent>("OnInterstitialShow");
  GameEventRef OnRewardShow = std::make_shared<GameEvent>("OnRewardShow");
  GameEventRef OnAppOpenShow = std::make_shared<GameEvent>("OnAppOpenShow");
  GameEventRef onRewardComplete = std::make_shared<GameEvent>("onRewardComplete");

  // Run-time: the loaded ad objects and the state flags.
  std::shared_ptr<platform::BannerView> bannerView;
  std::shared_ptr<platform::BannerView> mrecView;
  std::shared_ptr<platform::BannerView> smartBannerView;
  std::shared_ptr<platform::BannerView> lowEndSmartBannerView;
  std::unique_ptr<platform::InterstitialAd> interstitialHighFloor;
  std::unique_ptr<platform::InterstitialAd> interstitialMedFloor;
  std::unique_ptr<platform::InterstitialAd> interstitialLowFloor;
  std::unique_ptr<platform::InterstitialAd> interstitialLowEnd;
  std::unique_ptr<platform::RewardedAd> rewardedAd;
  std::shared_ptr<platform::AppOpenAd> appOpenAd;
  bool IsBannerActive = false;
  bool isMRECActive = false;
  bool isSmartBannerActive = false;
  bool isShowingAppOpenAd = false;
  bool isInitiated = false;

  // Device classes.
  bool AdsPossible() const;
  static bool IsMedLowEnd();
  static bool CheckBannerProps();

  void InitiateAdsNow();
  void UpdateAdsPersonalizationSettings();
  platform::AdRequest CreateAdRequest();
  void RequestInterstitial(const std::string& unitId);
  void RequestRewarded();
  void RequestAppOpenAd();

  void ShowIntAd();
  void PauseAdCall() { ShowIntAd(); }
  void LevelCompleteAdCall() { ShowIntAd(); }
  void LevelFailedAdCall() { ShowIntAd(); }
  void ShowBanner();
  void HideBanner();
  void ShowMRECBanner();
  void HideMRECBanner();
  void ShowSmartBanner();
  void HideSmartBanner();
  void ShowBannerLowEnd();
  void HideBannerLowEnd();
  void RewardedAdShowMultiple();
  void ShowAppOpenAd();

  // The orchestrator's own channel: hides every banner, then gives the listener's response.
  void OnEventRaised() override;

  ~AdsCallerManager() override;

protected:
  void awake() override;
  void start() override;
  void update() override;
  void onApplicationPause(bool paused) override;

private:
  // What the network's thread leaves for the main thread.
  struct NetworkMarks {
    std::atomic<int> rewardsEarned{0};
    std::atomic<int> loadingScreenHides{0};
    std::atomic<bool> rewardedNeedsReplacing{false};
    std::atomic<unsigned> bannersLoaded{0}; // a bit per slot that shows itself once loaded
  };
  enum class BannerSlot { Standard, MREC, Smart, LowEndSmart };

  void onInitializationComplete();
  void buildBanner(BannerSlot slot);
  void applyNetworkMarks();
  void pollRequestFlags();
  void useTestUnitIds();
  std::shared_ptr<platform::BannerView>& viewOf(BannerSlot slot);

  std::shared_ptr<NetworkMarks> marks_ = std::make_shared<NetworkMarks>();
  bool duplicate_ = false;
};
