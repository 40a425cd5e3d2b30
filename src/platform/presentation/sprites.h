#pragma once
// Generated icons (white on transparent, tinted by the image colour) packed in one atlas
// until art exists. Unknown names draw as "Panel".

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::detail {

struct SpriteEntry {
  float u0, v0, u1, v1;
  // Nine-slice border as a fraction of the sprite (0: stretched whole).
  float border = 0;
  float borderPixels = 0; // the border in atlas pixels
};

struct SpriteAtlas {
  static constexpr int kCell = 64;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba; // rows from the top
  const SpriteEntry& find(std::string_view name) const;
  std::vector<std::pair<std::string, SpriteEntry>> entries;
};

const SpriteAtlas& spriteAtlas();

} // namespace platform::detail
