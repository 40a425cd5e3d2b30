/*
 * Makes a batch of coins at random offsets around the start point, sends them off one by one and
 * schedules their destruction for when the last one lands.
 */
#include "core/spawn_animate_coins.h"

#include "platform/tween.h"

namespace {
constexpr float kFlightSeconds = 2.0f;
// Seconds between the starts of two coins. With 5 coins the last leaves at 1.0 and lands at 3.0,
// which is also the lifetime computed below.
constexpr float kStagger = 0.25f;
constexpr float kScatter = 10.0f;
} // namespace

void SpawnAnimateCoins::SpawnCoins() {
  if (!coinsInglePrefab || !toSpawnLocation) return;
  const engine::Vec3 from = toSpawnLocation->position();
  for (int i = 0; i < coinsCount; ++i) {
    engine::GameObject& coin = engine::instantiate(*coinsInglePrefab, toSpawnLocation.get());
    const float r1 = engine::Random::range(-kScatter, kScatter);
    const float r2 = engine::Random::range(-kScatter, kScatter);
    coin.transform().setPosition(from + engine::Vec3(r1, r2, 0.0f));
    // Without a destination the coins stay where they were scattered until they are destroyed.
    if (destinationLocation)
      platform::Tweener::move(coin.transform(), destinationLocation->position(), kFlightSeconds)
          .setEase(platform::Ease::OutSine)
          .setDelay(static_cast<float>(i) * kStagger);
    coinsInst.push_back(&coin);
  }
  // Coins of earlier calls go with these.
  const float lifetime = static_cast<float>(coinsCount - 1) * kStagger + kFlightSeconds;
  for (const auto& coin : coinsInst)
    if (coin) engine::destroy(coin.get(), lifetime);
}
