/*
 * Turns the network core's state into widgets. On each sync it asks the core for the full-screen
 * session and the visible banners, then builds what is missing and destroys what is no longer
 * wanted, so the widgets hold no ad state of their own. What goes back to the core is the close
 * button's request, which the core acts on in its next step.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/network_core.h"

namespace platform::ads_detail {

namespace {

constexpr int kAdsSortingOrder = 5000; // above every game canvas
constexpr Color kCardColor{0.13f, 0.16f, 0.24f, 0.96f};
constexpr Color kShadeColor{0.02f, 0.03f, 0.06f, 0.94f};
constexpr Color kBadgeColor{0.98f, 0.8f, 0.18f, 1};
constexpr Color kAccentColor{0.36f, 0.62f, 0.98f, 1};

// An empty list gives a built-in card. Otherwise the index wraps around: 7 in a list of 3 gives
// entry 1, and a negative index gives entry 0.
HousePromotion promotionAt(const std::vector<HousePromotion>& list, int index) {
  if (list.empty()) return {"garage", "Bus Game", "Drive, park and collect every bus.", "Star"};
  return list[static_cast<size_t>(std::max(0, index)) % list.size()];
}

struct BannerShape {
  engine::Vec2 anchor;
  engine::Vec2 position;
  engine::Vec2 size;
};

// Placed by a corner (the pivot sits at the anchor): a small margin from the screen's edges.
BannerShape shapeOf(const AdUnit& unit, float canvasWidth) {
  constexpr float m = 4;
  // The size is decided first, and the position counts just for the standard banner. At the top
  // right, the offset {-4, -4} puts the banner's corner 4 units in from the screen's.
  switch (unit.size) {
  case AdSize::MediumRectangle: return {{0, 0}, {m, m}, {300, 250}};
  case AdSize::SmartBanner: return {{0.5f, 1}, {0, 0}, {canvasWidth, 56}};
  case AdSize::Banner: break;
  }
  if (unit.position == AdPosition::Top) return {{0.5f, 1}, {0, -m}, {320, 50}};
  return {{1, 1}, {-m, -m}, {320, 50}};
}

} // namespace

Canvas& AdOverlay::canvas() {
  // Made on first need, so a game that shows no ads never gets this canvas.
  if (!canvas_) {
    Canvas& c = Canvas::create("HouseAds", kAdsSortingOrder);
    engine::dontDestroyOnLoad(c.gameObject());
    canvas_ = c;
  }
  return *canvas_;
}

void AdOverlay::forgetIfGone() {
  if (!canvas_) {
    // The card and the banners are children of the canvas and went with it, so the references are
    // dropped without destroying anything.
    fullScreen_ = {};
    countdown_ = {};
    banners_.clear();
  }
}

void AdOverlay::buildFullScreen(int promotion, bool rewarded) {
  const HousePromotion p = promotionAt(core_->promotions(), promotion);
  engine::Transform& root = canvas().transform();
  // Parent of the whole card: destroying this one object removes all the widgets built below.
  engine::GameObject& shade = widgets::object("FullScreenAd", root);
  RectTransform::of(shade).stretch();
  shade.addComponent<Image>().color = kShadeColor; // takes every pointer beneath it
  engine::Transform& t = shade.transform();
  widgets::panel(t, "Card", {0.5f, 0.5f}, {0, 10}, {820, 440}, kCardColor);
  widgets::panel(t, "Picture", {0.5f, 0.5f}, {-230, 30}, {260, 260}, kAccentColor, p.sprite);
  widgets::text(t, "Title", p.title, {0.5f, 0.5f}, {140, 120}, {460, 70}, 40);
  widgets::text(t, "Text", p.text, {0.5f, 0.5f}, {140, 40}, {460, 90}, 26);
  widgets::panel(t, "Badge", {0, 1}, {60, -36}, {80, 40}, kBadgeColor);
  widgets::text(t, "BadgeText", "Ad", {0, 1}, {60, -36}, {80, 40}, 26, colors::black);
  // Starts empty; sync fills in the text in the same call that builds the card.
  countdown_ = widgets::text(t, "Countdown", "", {0.5f, 0.5f}, {140, -110}, {460, 60}, 30, kBadgeColor);
  Button& close = widgets::button(t, "Close", "X", {1, 1}, {-44, -44}, {64, 64}, colors::red);
  // The listener holds the core weakly, so the button doesn't keep it alive and a click after its
  // end does nothing.
  std::weak_ptr<NetworkCore> core = core_;
  close.onClick.addListener([core] {
    if (auto c = core.lock()) c->requestClose();
  });
  widgets::text(t, "Kind", rewarded ? "Watch to the end for your reward" : "A word from the garage", {0.5f, 0}, {0, 60},
                {800, 40}, 24);
  fullScreen_ = shade;
}

engine::Ref<engine::GameObject> AdOverlay::buildBanner(const AdUnit& unit) {
  // The promotion is written on the network's thread, so it is read through the core, which takes
  // its lock.
  const HousePromotion p = promotionAt(core_->promotions(), core_->promotionOf(unit));
  Canvas& c = canvas();
  const BannerShape s = shapeOf(unit, c.canvasRect().width);
  Image& card = widgets::panel(c.transform(), "BannerAd", s.anchor, s.position, s.size, kCardColor);
  engine::Transform& t = card.transform();
  const bool tall = unit.size == AdSize::MediumRectangle;
  const float h = s.size.y;
  if (tall) {
    widgets::panel(t, "Picture", {0.5f, 1}, {0, -80}, {120, 120}, kAccentColor, p.sprite);
    widgets::text(t, "Title", p.title, {0.5f, 0}, {0, 80}, {280, 40}, 26);
    widgets::text(t, "Text", p.text, {0.5f, 0}, {0, 35}, {280, 50}, 18);
  } else {
    // Sizes follow the strip's height: a 320 by 50 banner gets a 42 by 42 picture and a title 200
    // wide (320 - 100 - 20) and 40 high.
    widgets::panel(t, "Picture", {0, 0.5f}, {h * 0.5f + 4, 0}, {h - 8, h - 8}, kAccentColor, p.sprite);
    widgets::text(t, "Title", p.title, {0.5f, 0.5f}, {10, 0}, {s.size.x - 2 * h - 20, h - 10}, 22);
  }
  widgets::panel(t, "Badge", {1, 1}, {-20, -12}, {36, 20}, kBadgeColor);
  widgets::text(t, "BadgeText", "Ad", {1, 1}, {-20, -12}, {36, 20}, 16, colors::black);
  return card.gameObject();
}

void AdOverlay::sync(double now) {
  // Full-screen card.
  const AdNetworkSdk::Showing showing = core_->showing(now);
  // A session ends only in stepFullScreen, which the module runs before sync on the same thread,
  // so it can't end between these two reads.
  if (showing.active && !fullScreen_) buildFullScreen(core_->fullScreenPromotion(), showing.rewarded);
  if (!showing.active && fullScreen_) {
    engine::destroy(fullScreen_.get());
    fullScreen_ = {};
    // The text went with the card; clearing the reference keeps the code below from writing to it.
    countdown_ = {};
  }
  if (countdown_) {
    // Rounded up, so 4.2 seconds left reads 5 and 0 isn't shown while time remains.
    const int seconds = static_cast<int>(std::ceil(showing.secondsLeft));
    countdown_->setText((showing.rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds) + " s");
  }

  // Banner cards: one per visible view, in the order the views were made.
  const std::vector<std::shared_ptr<AdUnit>> visible = core_->visibleBanners();
  // Runs before new cards are added, so a card whose object is gone is dropped here and rebuilt
  // below in the same pass. A banner hidden and later shown again also gets a new card.
  std::erase_if(banners_, [&](BannerCard& card) {
    auto unit = card.unit.lock();
    const bool keep = unit && card.object && std::find(visible.begin(), visible.end(), unit) != visible.end();
    if (!keep && card.object) engine::destroy(card.object.get());
    return !keep;
  });
  for (const auto& unit : visible) {
    const bool shown =
        std::any_of(banners_.begin(), banners_.end(), [&](const BannerCard& c) { return c.unit.lock() == unit; });
    if (!shown) banners_.push_back({unit, buildBanner(*unit)});
  }
}

} // namespace platform::ads_detail
