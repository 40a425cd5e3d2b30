#pragma once
// Textures of pixel data with their mipmap chain made on the CPU: the driver's own mipmap pass
// on a software rasteriser compiles its drawing code first, which costs a visible moment at start.

#include <cstdint>
#include <epoxy/gl.h>
#include <vector>

namespace platform::detail {

// The next smaller level of an image of `channels` bytes per pixel (rows from the top or the
// bottom alike): each pixel the mean of the 2 x 2 above it, odd edges taking their last row or
// column twice. Sizes halve, rounding down, to no less than 1.
std::vector<std::uint8_t> halveImage(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                                     int& halfWidth, int& halfHeight);

// A 2D texture of RGBA or single-channel (GL_RED) bytes, linearly filtered and clamped at the
// edges; with mipmaps, every level down to 1 x 1 is uploaded. Null data leaves it undefined.
GLuint makeTexture(int width, int height, GLenum format, const void* data, bool mipmaps);

} // namespace platform::detail
