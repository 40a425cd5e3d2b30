/*
 * Derives integers, floats and random points from a single shared generator, so the same seed
 * followed by the same sequence of calls gives the same results. The integer range and the two
 * point functions redraw rejected values, so one call may advance the generator several times.
 */
#include "platform/engine/random.h"

namespace engine {

namespace {
// splitmix64 seeding a xoshiro256** generator: fast, portable, same numbers everywhere.
struct Generator {
  std::uint64_t s[4];
  void seed(std::uint64_t x) {
    // Each step mixes a different x, so even seed 0 fills the state with distinct words. An
    // all-zero state must not occur, because next() would then return zero forever.
    for (auto& v : s) {
      x += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      v = z ^ (z >> 31);
    }
  }
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t next() {
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};

Generator& gen() {
  // Seed 1 applies until Random::seed is called, so unseeded runs repeat too.
  static Generator g = [] {
    Generator x{};
    x.seed(1);
    return x;
  }();
  return g;
}
} // namespace

void Random::seed(std::uint64_t s) { gen().seed(s); }
std::uint64_t Random::next() { return gen().next(); }

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since INT_MIN to INT_MAX spans 4294967295, which overflows int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // The limit is a multiple of span. With span 10 the top six values are redrawn, because they
  // would favour the remainders 0 to 5.
  std::uint64_t r;
  do r = next();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

// 24 bits fit a float exactly, so the largest result stays just below 1 and never rounds up to it.
float Random::value() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }

float Random::range(float min, float max) {
  // 24 bits over [0, 1] inclusive so that both bounds can come out.
  const float u = static_cast<float>(next() >> 40) / static_cast<float>((1ULL << 24) - 1);
  return min + (max - min) * u;
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    // Dropping the corners of the square, about a fifth of the draws, keeps the points evenly
    // spread over the disc.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    const Vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

} // namespace engine
