/*
 * Builds the smaller copies of a picture by averaging, each level made from the one before it and
 * not from the original. The loop ends when both sides reach 1, so a 1 x 1 picture, like invalid
 * input, gives an empty list. The full-size picture is not in the result.
 */
#include "platform/presentation/texture_mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace platform::detail {

std::vector<MipLevel> mipChain(int width, int height, int channels, const std::uint8_t* pixels) {
  std::vector<MipLevel> levels;
  if (width <= 0 || height <= 0 || channels <= 0 || !pixels) return levels;
  const std::uint8_t* src = pixels;
  int sw = width, sh = height;
  while (sw > 1 || sh > 1) {
    MipLevel next;
    next.width = std::max(1, sw / 2);
    next.height = std::max(1, sh / 2);
    // On the heap: the atlas levels run to megabytes.
    next.pixels.resize(static_cast<std::size_t>(next.width) * static_cast<std::size_t>(next.height) *
                       static_cast<std::size_t>(channels));
    const auto at = [&](int x, int y, int c) {
      return static_cast<unsigned>(src[(static_cast<std::size_t>(std::min(y, sh - 1)) * static_cast<std::size_t>(sw) +
                                        static_cast<std::size_t>(std::min(x, sw - 1))) *
                                           static_cast<std::size_t>(channels) +
                                       static_cast<std::size_t>(c)]);
    };
    std::uint8_t* out = next.pixels.data();
    for (int y = 0; y < next.height; ++y)
      for (int x = 0; x < next.width; ++x)
        for (int c = 0; c < channels; ++c) {
          // Adding 2 before dividing rounds to nearest: 0, 0, 1, 1 gives 1.
          const unsigned sum =
              at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
          *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    levels.push_back(std::move(next));
    // Points into the stored level. Later growth of levels moves the MipLevel objects but not
    // their pixel buffers, so src stays valid.
    src = levels.back().pixels.data();
    sw = levels.back().width;
    sh = levels.back().height;
  }
  return levels;
}

} // namespace platform::detail
