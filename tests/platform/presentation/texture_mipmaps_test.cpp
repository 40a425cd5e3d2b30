// Mipmap levels made on the CPU: their sizes down to 1 x 1 and the mean of each 2 x 2.

#include <gtest/gtest.h>

#include "platform/presentation/texture_mipmaps.h"

namespace {

using platform::detail::mipChain;

TEST(TextureMipmaps, LevelsHalveDownToOnePixel) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {4, 4, {{2, 2}, {1, 1}}},
      {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
      {1, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width * c.height * 4), 9);
    const auto levels = mipChain(c.width, c.height, 4, pixels.data());
    ASSERT_EQ(levels.size(), c.sizes.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first);
      EXPECT_EQ(levels[i].height, c.sizes[i].second);
      EXPECT_EQ(levels[i].pixels.size(), static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
      for (std::uint8_t v : levels[i].pixels) EXPECT_EQ(v, 9); // a flat picture stays flat
    }
  }
}

TEST(TextureMipmaps, EachTexelIsTheRoundedMeanOfItsTwoByTwo) {
  // One channel, 4 x 2: two blocks of four.
  const std::vector<std::uint8_t> grey = {0, 255, 10, 11, 255, 0, 12, 13};
  const auto levels = mipChain(4, 2, 1, grey.data());
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].pixels, (std::vector<std::uint8_t>{128, 12}));
  EXPECT_EQ(levels[1].pixels, (std::vector<std::uint8_t>{70}));
  // Channels stay apart: red and alpha average on their own.
  const std::vector<std::uint8_t> rgba = {200, 0, 0, 255, 100, 0, 0, 0, 0, 0, 0, 255, 100, 0, 0, 0};
  const auto one = mipChain(2, 2, 4, rgba.data());
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].pixels, (std::vector<std::uint8_t>{100, 0, 0, 128}));
}

TEST(TextureMipmaps, NoPictureMakesNoLevels) {
  EXPECT_TRUE(mipChain(0, 4, 4, nullptr).empty());
  const std::uint8_t px[4] = {};
  EXPECT_TRUE(mipChain(-2, 2, 1, px).empty());
}

} // namespace
