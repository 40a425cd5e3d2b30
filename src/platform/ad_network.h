#pragma once
// The ad network: a house-ad network serving the game's own promotions in every format
// (standard banner, medium rectangle, smart banner, interstitial, rewarded video, app-open ad).
// It runs on its own thread: loads take a configurable latency on the engine's unscaled clock
// (the simulated clock in headless runs) and fail at the configured fill rate. Every callback
// of an ad object arrives on the network's thread; code that changes game state from one
// re-posts itself through MainThreadExecutor, which runs it in the game's next frame.
// Full-screen ads cover the screen with a countdown and a close control (also Escape or a
// controller's B); a rewarded video reports the reward only when watched to the end.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What one ad request asks for.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
public:
  AdRequestBuilder& AddKeyword(std::string keyword);
  AdRequestBuilder& AddExtra(std::string key, std::string value);
  AdRequest Build() const { return request_; }

private:
  AdRequest request_;
};

enum class AdSize { Banner, MediumRectangle, SmartBanner };
enum class AdPosition { Top, TopRight, BottomLeft };
enum class AdOrientation { LandscapeLeft, Portrait };

struct AdReward {
  double amount = 0;
  std::string type;
};

// One promotion card of the house network.
struct HousePromotion {
  std::string kind;   // "mode", "vehicle" or "garage"
  std::string title;  // the headline
  std::string text;   // one line under it
  std::string sprite; // the picture beside it
};

struct AdNetworkSettings {
  double loadLatencySeconds = 0.5;  // from a load request to its answer
  double fillRate = 1.0;            // the share of loads that find an ad (0..1)
  double interstitialSeconds = 5.0; // an interstitial's countdown
  double rewardedSeconds = 15.0;    // a rewarded video's length
  std::uint64_t seed = 1;           // which loads go unfilled
};

// The network's published test unit ids.
inline constexpr const char* kTestBannerUnitId = "house-test/banner";
inline constexpr const char* kTestInterstitialUnitId = "house-test/interstitial";
inline constexpr const char* kTestRewardedUnitId = "house-test/rewarded";

class AdNetworkSdk {
public:
  // Starts the network; onComplete arrives on the network's thread.
  static void Initialize(std::function<void()> onComplete);
  static bool IsInitialized();
  static void Configure(const AdNetworkSettings& settings);
  static AdNetworkSettings Settings();
  static void SetPromotions(std::vector<HousePromotion> promotions);
  // The mediation partner's consent setting.
  static void SetMediationConsent(bool consent);
  static bool MediationConsent();
  // The request of the last load, for checks.
  static AdRequest LastRequest();

  // The full-screen ad on screen: what it is and how it stands (main thread).
  struct Showing {
    bool active = false;
    bool rewarded = false;
    bool appOpen = false;
    double secondsLeft = 0;
    std::string unitId;
    std::string title;
  };
  static Showing CurrentFullScreen();
  // The close control of the full-screen ad (what Escape or B also press). False if none.
  static bool CloseFullScreen();
  // Whether a banner view of that size is on screen now.
  static bool BannerVisible(AdSize size);

  // Blocks until the network has delivered every answer due by the current clock (tests).
  static void Settle();
};

// Runs callbacks in the game's next frame, on the main thread; callable from any thread.
class MainThreadExecutor {
public:
  static void ExecuteInUpdate(std::function<void()> fn);
};

namespace ads_detail {
struct AdUnit;
}

// The callbacks of each kind are set before loading; they arrive on the network's thread.
class BannerView {
public:
  BannerView(std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(std::string)> OnBannerAdLoadFailed;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;

  void LoadAd(const AdRequest& request);
  // Show and Hide may be called from any thread (a loaded handler shows its banner at once).
  void Show();
  void Hide();
  void Destroy();
  AdSize size() const { return size_; }

private:
  std::shared_ptr<ads_detail::AdUnit> unit_;
  AdSize size_;
};

class InterstitialAd {
public:
  explicit InterstitialAd(std::string unitId);
  ~InterstitialAd();
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  std::function<void()> OnAdLoaded;
  std::function<void(std::string)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();
  void Destroy();
  const std::string& unitId() const;

private:
  std::shared_ptr<ads_detail::AdUnit> unit_;
};

class RewardedAd {
public:
  explicit RewardedAd(std::string unitId);
  ~RewardedAd();
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  std::function<void()> OnAdLoaded;
  std::function<void(std::string)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void(std::string)> OnAdFailedToShow;
  std::function<void(AdReward)> OnUserEarnedReward;
  std::function<void()> OnAdClosed;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const;
  void Show();

private:
  std::shared_ptr<ads_detail::AdUnit> unit_;
};

class AppOpenAd {
public:
  // The answer (the ad, or null and an error) arrives on the network's thread.
  static void Load(std::string unitId, AdOrientation orientation, const AdRequest& request,
                   std::function<void(std::shared_ptr<AppOpenAd>, std::string)> callback);
  ~AppOpenAd();
  AppOpenAd(const AppOpenAd&) = delete;
  AppOpenAd& operator=(const AppOpenAd&) = delete;

  std::function<void()> OnAdDidDismissFullScreenContent;
  std::function<void(std::string)> OnAdFailedToPresentFullScreenContent;
  std::function<void()> OnAdDidPresentFullScreenContent;
  std::function<void()> OnAdDidRecordImpression;
  std::function<void(std::string, long long)> OnPaidEvent; // currency code, value in micros

  void Show();
  void Destroy();

  explicit AppOpenAd(std::shared_ptr<ads_detail::AdUnit> unit);

private:
  std::shared_ptr<ads_detail::AdUnit> unit_;
};

} // namespace platform
