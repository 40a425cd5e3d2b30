/*
 * Uploads pixel data as 2D textures and builds the smaller levels by averaging. Each level is made
 * from the one before it, not from the original, until both sides are 1. The new texture is left
 * bound on the active unit and belongs to the caller.
 */
#include "platform/presentation/gl_textures.h"

#include <algorithm>
#include <cstddef>

namespace platform::detail {

std::vector<std::uint8_t> halveImage(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                                     int& halfWidth, int& halfHeight) {
  halfWidth = std::max(1, width / 2), halfHeight = std::max(1, height / 2);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(halfWidth) * static_cast<std::size_t>(halfHeight) *
                                static_cast<std::size_t>(channels));
  auto at = [&](int x, int y, int c) {
    // Acts when a side is already 1, where 2 * x + 1 would leave the image; a width of 5 halves to
    // 2 and reads columns 0 to 3.
    x = std::min(x, width - 1), y = std::min(y, height - 1);
    return static_cast<unsigned>(
        pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                   static_cast<std::size_t>(channels) +
               static_cast<std::size_t>(c)]);
  };
  std::size_t o = 0;
  for (int y = 0; y < halfHeight; ++y)
    for (int x = 0; x < halfWidth; ++x)
      for (int c = 0; c < channels; ++c) {
        const unsigned sum =
            at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        // Adding 2 rounds to nearest: a sum of 6 gives 2, not 1.
        out[o++] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return out;
}

GLuint makeTexture(int w, int h, GLenum format, const void* data, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed; the default alignment of 4 would misread single-channel rows 5 bytes
  // wide.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, data);
  // A mipmap filter without its levels makes the texture incomplete, so both must be decided
  // together.
  const bool chain = mipmaps && data;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, chain ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (!chain) return t;
  const int channels = format == GL_RED ? 1 : 4;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> level(bytes, bytes + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                                     static_cast<std::size_t>(channels));
  int lw = w, lh = h;
  // An 8 x 2 image gets levels of 4 x 1, 2 x 1 and 1 x 1.
  for (GLint i = 1; lw > 1 || lh > 1; ++i) {
    int nw = 0, nh = 0;
    level = halveImage(level, lw, lh, channels, nw, nh);
    lw = nw, lh = nh;
    glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(internal), lw, lh, 0, format, GL_UNSIGNED_BYTE, level.data());
  }
  return t;
}

} // namespace platform::detail
