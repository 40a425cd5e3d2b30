#pragma once
// Mipmap levels made on the CPU: a software driver making them is most of the renderer's
// start-up.

#include <cstdint>
#include <vector>

namespace platform::detail {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels; // rows of width * channels bytes, no padding
};

// The levels below a picture of `channels` bytes a pixel, down to 1 x 1: each half the size of
// the one above (at least 1), each texel the rounded mean of the 2 x 2 it covers (the last row
// or column of an odd size counted twice).
std::vector<MipLevel> mipChain(int width, int height, int channels, const std::uint8_t* pixels);

} // namespace platform::detail
