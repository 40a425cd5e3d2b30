#pragma once
// The house-ad network's state and its thread. Everything here is guarded by one mutex:
// the game calls in from the main thread, the network answers from its own thread, and
// the per-frame module (ad_module.cpp) publishes the clock and draws what is on screen.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ad_network.h"

namespace platform::ads_detail {

enum class UnitKind { Banner, Interstitial, Rewarded, AppOpen };
enum class LoadState { Idle, Loading, Loaded, Failed, Shown, Destroyed };

// Every callback one unit can report; the owning object's are copied in when it loads or shows,
// so an object destroyed meanwhile leaves nothing dangling.
struct UnitCallbacks {
  std::function<void()> loaded;
  std::function<void(std::string)> failedToLoad;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void(std::string)> failedToShow;
  std::function<void(AdReward)> earned;
  std::function<void()> presented;
  std::function<void()> impression;
  std::function<void(std::string, long long)> paid;
  std::function<void(std::shared_ptr<AppOpenAd>, std::string)> appOpenLoaded;
};

class NetworkCore;

struct AdUnit {
  UnitKind kind = UnitKind::Banner;
  std::string unitId;
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::TopRight;
  // Guarded by the core's mutex.
  LoadState state = LoadState::Idle;
  bool wantsVisible = false;
  int promotion = 0;
  UnitCallbacks callbacks;
  std::weak_ptr<NetworkCore> core;
};

// A full-screen ad on screen.
struct FullScreenSession {
  std::shared_ptr<AdUnit> unit;
  UnitCallbacks callbacks; // as they were when it was shown
  double startedAt = 0;
  double length = 0;
  bool closeRequested = false;
};

class NetworkCore : public std::enable_shared_from_this<NetworkCore> {
public:
  NetworkCore();
  ~NetworkCore();
  void stop();

  // --- from any thread ---
  void post(double delay, std::function<void()> fn); // runs on the network's thread
  void postToMain(std::function<void()> fn);
  std::shared_ptr<AdUnit> makeUnit(UnitKind kind, std::string unitId, AdSize size, AdPosition position);
  void load(const std::shared_ptr<AdUnit>& unit, const AdRequest& request, UnitCallbacks callbacks);
  void setVisible(const std::shared_ptr<AdUnit>& unit, bool visible);
  void destroy(const std::shared_ptr<AdUnit>& unit);
  bool isLoaded(const std::shared_ptr<AdUnit>& unit) const;
  void showFullScreen(const std::shared_ptr<AdUnit>& unit, UnitCallbacks callbacks);
  void initialize(std::function<void()> onComplete);
  bool initialized() const;

  AdNetworkSettings settings() const;
  void configure(const AdNetworkSettings& s);
  void setPromotions(std::vector<HousePromotion> p);
  std::vector<HousePromotion> promotions() const;
  void setConsent(bool c);
  bool consent() const;
  AdRequest lastRequest() const;

  // --- main thread, from the per-frame module ---
  void publishClock(double now, bool reachable);
  std::vector<std::function<void()>> takeMainThreadWork();
  // Advances the full-screen ad: ends it when its time is up or its close control was used.
  void stepFullScreen(double now, bool closePressed);
  bool requestClose();
  AdNetworkSdk::Showing showing(double now) const;
  // Banner units that want to be on screen and have loaded.
  std::vector<std::shared_ptr<AdUnit>> visibleBanners() const;
  bool bannerVisible(AdSize size) const;
  int fullScreenPromotion() const;
  int promotionOf(const AdUnit& unit) const;

  void settle();

private:
  struct Task {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  void run();
  void postLocked(double delay, std::function<void()> fn);
  bool dueTaskLocked() const;
  void endSessionLocked(bool watchedToEnd);

  mutable std::mutex m_;
  std::condition_variable cv_;
  std::vector<Task> tasks_;
  std::uint64_t nextSeq_ = 1;
  double now_ = 0;
  bool reachable_ = true;
  bool running_ = false; // a task is being delivered
  bool stopping_ = false;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> initWaiters_;
  AdNetworkSettings settings_;
  std::mt19937_64 rng_;
  std::vector<HousePromotion> promotions_;
  int nextPromotion_ = 0;
  bool consent_ = true;
  AdRequest lastRequest_;
  std::vector<std::weak_ptr<AdUnit>> banners_;
  std::unique_ptr<FullScreenSession> session_;

  std::mutex mainM_;
  std::vector<std::function<void()>> mainWork_;

  std::thread thread_;
};

// The network of the running engine (made on first use); main thread.
std::shared_ptr<NetworkCore> currentCore();
// On the network's thread, the core it serves; elsewhere null.
NetworkCore* networkThreadCore();

} // namespace platform::ads_detail
