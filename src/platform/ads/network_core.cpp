/*
 * Runs the ad network as a list of timed tasks on one thread, driven by the clock the game
 * publishes rather than by real time. Calls from the game change a unit's state at once under m_
 * and post the answer as a task; the thread runs due tasks with m_ released, so handlers can call
 * back into the core. At most one full-screen session exists at a time, and stepFullScreen ends
 * it. Work for the main thread waits in a separate list under its own lock. Methods whose names
 * end in Locked need m_ to be held by the caller.
 */
#include "platform/ads/network_core.h"

#include <algorithm>
#include <utility>

namespace platform::ads_detail {

namespace {

// Set in run, so it is null on other threads. It lets MainThreadExecutor find the core from a
// callback without going through the engine.
thread_local NetworkCore* tNetworkThreadCore = nullptr;

// Tasks due at the same moment run in the order they were posted, so an ad's opening callbacks
// come before its closing ones.
bool earlier(const auto& a, const auto& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); }

template <class... A>
void call(const std::function<void(A...)>& fn, A... args) {
  // Calling an empty std::function throws, so handlers the game never set are skipped.
  if (fn) fn(std::move(args)...);
}

} // namespace

// Members are initialised in the order of their declaration, so settings_ must be declared before
// rng_. The thread starts in the body, when all the members it uses exist.
NetworkCore::NetworkCore() : rng_(settings_.seed) {
  thread_ = std::thread([this] { run(); });
}

NetworkCore::~NetworkCore() { stop(); }

// Can be called again, as the module and the destructor both do: a joined thread is no longer
// joinable. Tasks still queued are dropped.
void NetworkCore::stop() {
  {
    std::lock_guard lock(m_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

NetworkCore* networkThreadCore() { return tNetworkThreadCore; }

void NetworkCore::run() {
  tNetworkThreadCore = this;
  std::unique_lock lock(m_);
  for (;;) {
    // There is no timeout: a task that isn't due waits until publishClock moves the clock far
    // enough.
    cv_.wait(lock, [this] { return stopping_ || dueTaskLocked(); });
    if (stopping_) return;
    auto first =
        std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return earlier(a, b); });
    std::function<void()> fn = std::move(first->fn);
    tasks_.erase(first);
    // Stays true while the task runs without the lock, so settle doesn't return in the middle of a
    // callback.
    running_ = true;
    lock.unlock();
    fn();
    lock.lock();
    running_ = false;
    cv_.notify_all();
  }
}

bool NetworkCore::dueTaskLocked() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [this](const Task& t) { return t.due <= now_; });
}

// Due times count from the last published clock: at 10.0 a delay of 0.5 is due at 10.5 and runs
// after the first publish that reaches it. After stop, new tasks are dropped.
void NetworkCore::postLocked(double delay, std::function<void()> fn) {
  if (stopping_) return;
  tasks_.push_back({now_ + std::max(0.0, delay), nextSeq_++, std::move(fn)});
  cv_.notify_all();
}

void NetworkCore::post(double delay, std::function<void()> fn) {
  std::lock_guard lock(m_);
  postLocked(delay, std::move(fn));
}

void NetworkCore::postToMain(std::function<void()> fn) {
  std::lock_guard lock(mainM_);
  mainWork_.push_back(std::move(fn));
}

std::vector<std::function<void()>> NetworkCore::takeMainThreadWork() {
  std::lock_guard lock(mainM_);
  // Takes the whole batch, so work posted while it runs waits for the next frame instead of
  // extending this one.
  return std::exchange(mainWork_, {});
}

void NetworkCore::publishClock(double now, bool reachable) {
  {
    std::lock_guard lock(m_);
    // The clock never goes back: publishing 3 after 5 leaves it at 5.
    now_ = std::max(now_, now);
    reachable_ = reachable;
  }
  cv_.notify_all();
}

// Tasks due later don't hold it up. It must not be called from a network callback, since running_
// stays true until that callback returns.
void NetworkCore::settle() {
  std::unique_lock lock(m_);
  cv_.wait(lock, [this] { return stopping_ || (!running_ && !dueTaskLocked()); });
}

std::shared_ptr<AdUnit> NetworkCore::makeUnit(UnitKind kind, std::string unitId, AdSize size, AdPosition position) {
  auto unit = std::make_shared<AdUnit>();
  unit->kind = kind;
  unit->unitId = std::move(unitId);
  unit->size = size;
  unit->position = position;
  // Works only while a shared_ptr owns the core, as the module's does.
  unit->core = weak_from_this();
  // Banners alone are listed, because the overlay has to find them all. The entries are weak, so a
  // dropped banner just expires and is cleared out here.
  if (kind == UnitKind::Banner) {
    std::lock_guard lock(m_);
    std::erase_if(banners_, [](const std::weak_ptr<AdUnit>& w) { return w.expired(); });
    banners_.push_back(unit);
  }
  return unit;
}

void NetworkCore::load(const std::shared_ptr<AdUnit>& unit, const AdRequest& request, UnitCallbacks callbacks) {
  std::lock_guard lock(m_);
  if (unit->state == LoadState::Destroyed) return;
  unit->callbacks = std::move(callbacks);
  unit->state = LoadState::Loading;
  lastRequest_ = request;
  // Whether this load finds an ad is settled now, on the caller's side, so the same requests
  // in the same order fill the same way whatever the threads do.
  std::string error;
  // A random number is drawn only when the network is up and reachable, so other loads don't shift
  // the sequence. Draws lie from 0 up to but not including 1: a fill rate of 1 always fills and 0
  // never does.
  if (!initialized_)
    error = "The network is not initialised.";
  else if (!reachable_)
    error = "No network connection.";
  else if (std::uniform_real_distribution<double>(0.0, 1.0)(rng_) >= settings_.fillRate)
    error = "No fill.";
  // Promotions take turns, 0, 1, 2, 0 with three of them, and a load that fails uses up its turn
  // too.
  const int promotion = promotions_.empty() ? 0 : nextPromotion_++ % static_cast<int>(promotions_.size());
  std::weak_ptr<AdUnit> weak = unit;
  // Nothing but the answer holds an app-open ad until it arrives.
  std::shared_ptr<AdUnit> held = unit->kind == UnitKind::AppOpen ? unit : nullptr;
  postLocked(settings_.loadLatencySeconds, [this, weak, held, error, promotion] {
    std::shared_ptr<AdUnit> u = held ? held : weak.lock();
    if (!u) return;
    UnitCallbacks cb;
    bool appOpen = false;
    {
      std::lock_guard l(m_);
      // With two loads pending, the first answer settles the unit using the later load's
      // callbacks, and the second answer ends here.
      if (u->state != LoadState::Loading) return; // destroyed or loaded again meanwhile
      u->state = error.empty() ? LoadState::Loaded : LoadState::Failed;
      u->promotion = promotion;
      // Copied under the lock and called after its release, because a loaded handler that calls
      // Show takes m_ again.
      cb = u->callbacks;
      appOpen = u->kind == UnitKind::AppOpen;
    }
    if (appOpen) {
      if (error.empty())
        call(cb.appOpenLoaded, std::make_shared<AppOpenAd>(u), std::string());
      else
        call(cb.appOpenLoaded, std::shared_ptr<AppOpenAd>(), error);
    } else if (error.empty()) {
      call(cb.loaded);
    } else {
      call(cb.failedToLoad, error);
    }
  });
}

void NetworkCore::setVisible(const std::shared_ptr<AdUnit>& unit, bool visible) {
  std::lock_guard lock(m_);
  if (unit->state != LoadState::Destroyed) unit->wantsVisible = visible;
}

void NetworkCore::destroy(const std::shared_ptr<AdUnit>& unit) {
  std::lock_guard lock(m_);
  // A full-screen ad on screen stays until it is closed; its session kept its own callbacks.
  unit->state = LoadState::Destroyed;
  unit->wantsVisible = false;
  // Frees whatever the handlers captured. An answer still queued finds the unit destroyed and
  // calls nothing.
  unit->callbacks = {};
}

bool NetworkCore::isLoaded(const std::shared_ptr<AdUnit>& unit) const {
  std::lock_guard lock(m_);
  return unit->state == LoadState::Loaded;
}

void NetworkCore::showFullScreen(const std::shared_ptr<AdUnit>& unit, UnitCallbacks callbacks) {
  std::lock_guard lock(m_);
  if (unit->state != LoadState::Loaded || session_) {
    const std::string why = session_ ? "Another ad is on screen." : "The ad is not ready.";
    // Posted rather than called, so the refusal also arrives on the network's thread and without
    // m_ held.
    if (callbacks.failedToShow) postLocked(0, [cb = callbacks.failedToShow, why] { cb(why); });
    return;
  }
  unit->state = LoadState::Shown;
  session_ = std::make_unique<FullScreenSession>();
  session_->unit = unit;
  session_->callbacks = callbacks;
  session_->startedAt = now_;
  // App-open ads use the interstitial's length, with a floor of half a second applied here;
  // configure has already applied the same floor to rewarded videos.
  session_->length =
      unit->kind == UnitKind::Rewarded ? settings_.rewardedSeconds : std::max(0.5, settings_.interstitialSeconds);
  postLocked(0, [callbacks] {
    call(callbacks.opening);
    call(callbacks.presented);
    call(callbacks.impression);
    call(callbacks.paid, std::string("USD"), 0LL);
  });
}

// Needs an open session. What the callbacks need is copied before the reset, which frees the
// screen for the next ad at once. The reward comes before the close, in the same task.
void NetworkCore::endSessionLocked(bool watchedToEnd) {
  const UnitCallbacks cb = session_->callbacks;
  const bool rewarded = session_->unit->kind == UnitKind::Rewarded;
  session_.reset();
  postLocked(0, [cb, rewarded, watchedToEnd] {
    if (rewarded && watchedToEnd) call(cb.earned, AdReward{1, "reward"});
    call(cb.closed);
  });
}

void NetworkCore::stepFullScreen(double now, bool closePressed) {
  std::lock_guard lock(m_);
  if (!session_) return;
  if (closePressed) session_->closeRequested = true;
  // The length is tested first, so closing in the frame the video ends still earns the reward. A
  // 15 second video started at 100 pays out at 115; closed at 110, it reports just the close.
  if (now - session_->startedAt >= session_->length)
    endSessionLocked(true);
  else if (session_->closeRequested)
    endSessionLocked(false);
}

bool NetworkCore::requestClose() {
  std::lock_guard lock(m_);
  if (!session_) return false;
  // Sets a flag only; the next stepFullScreen ends the session.
  session_->closeRequested = true;
  return true;
}

AdNetworkSdk::Showing NetworkCore::showing(double now) const {
  std::lock_guard lock(m_);
  AdNetworkSdk::Showing s;
  if (!session_) return s;
  s.active = true;
  s.rewarded = session_->unit->kind == UnitKind::Rewarded;
  s.appOpen = session_->unit->kind == UnitKind::AppOpen;
  s.secondsLeft = std::max(0.0, session_->length - (now - session_->startedAt));
  s.unitId = session_->unit->unitId;
  // The list may have been replaced by a shorter one since the load, so the index is wrapped
  // again.
  if (!promotions_.empty())
    s.title = promotions_[static_cast<size_t>(session_->unit->promotion) % promotions_.size()].title;
  return s;
}

int NetworkCore::fullScreenPromotion() const {
  std::lock_guard lock(m_);
  // The -1 for no session ends up as the first card in the overlay.
  return session_ ? session_->unit->promotion : -1;
}

int NetworkCore::promotionOf(const AdUnit& unit) const {
  std::lock_guard lock(m_);
  return unit.promotion;
}

// The shared pointers keep the units alive while the caller works through the list.
std::vector<std::shared_ptr<AdUnit>> NetworkCore::visibleBanners() const {
  std::lock_guard lock(m_);
  std::vector<std::shared_ptr<AdUnit>> out;
  for (const auto& w : banners_)
    if (auto u = w.lock(); u && u->wantsVisible && u->state == LoadState::Loaded) out.push_back(u);
  return out;
}

bool NetworkCore::bannerVisible(AdSize size) const {
  // visibleBanners takes m_ itself, so it must not be held here.
  const auto list = visibleBanners();
  return std::any_of(list.begin(), list.end(), [size](const auto& u) { return u->size == size; });
}

void NetworkCore::initialize(std::function<void()> onComplete) {
  std::lock_guard lock(m_);
  if (initialized_) {
    postLocked(0, std::move(onComplete));
    return;
  }
  // Calls made while the start is under way join this list, and one task answers them all.
  initWaiters_.push_back(std::move(onComplete));
  if (initializing_) return;
  initializing_ = true;
  postLocked(settings_.loadLatencySeconds, [this] {
    std::vector<std::function<void()>> waiters;
    {
      std::lock_guard l(m_);
      initialized_ = true;
      waiters = std::exchange(initWaiters_, {});
    }
    for (auto& w : waiters)
      if (w) w();
  });
}

bool NetworkCore::initialized() const {
  std::lock_guard lock(m_);
  return initialized_;
}

AdNetworkSettings NetworkCore::settings() const {
  std::lock_guard lock(m_);
  return settings_;
}

// Reseeding restarts the fill sequence, so the same seed and loads give the same results. Loads
// already queued and an ad on screen keep their old timing.
void NetworkCore::configure(const AdNetworkSettings& s) {
  std::lock_guard lock(m_);
  settings_ = s;
  settings_.fillRate = std::clamp(s.fillRate, 0.0, 1.0);
  settings_.loadLatencySeconds = std::max(0.0, s.loadLatencySeconds);
  settings_.rewardedSeconds = std::max(0.5, s.rewardedSeconds);
  rng_.seed(s.seed);
}

void NetworkCore::setPromotions(std::vector<HousePromotion> p) {
  std::lock_guard lock(m_);
  promotions_ = std::move(p);
}

std::vector<HousePromotion> NetworkCore::promotions() const {
  std::lock_guard lock(m_);
  // Returns a copy, so the caller can read it while another thread sets a new list.
  return promotions_;
}

void NetworkCore::setConsent(bool c) {
  std::lock_guard lock(m_);
  consent_ = c;
}

bool NetworkCore::consent() const {
  std::lock_guard lock(m_);
  return consent_;
}

AdRequest NetworkCore::lastRequest() const {
  std::lock_guard lock(m_);
  // Failed loads are recorded as well; a load on a destroyed unit isn't.
  return lastRequest_;
}

} // namespace platform::ads_detail
