#pragma once
// Triangles of the unit primitives (see MeshPart for their sizes), for the GPU.

#include <cstdint>
#include <vector>

#include "platform/rendering.h"

namespace platform::detail {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct Geometry {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Round shapes come in three levels of detail: full, coarse for those drawn small on screen and
// tiny for those a few pixels across, where the extra triangles would cost vertex work (and, on a
// software rasteriser, shading of the pixel blocks each triangle touches) without changing a
// pixel. Flat shapes are the same at every level.
enum class Detail { Full, Coarse, Tiny };
inline constexpr int kDetailLevels = 3;
// The radius on screen, in pixels, below which the renderer takes each level for a round shape.
inline constexpr float kCoarseBelowPixels = 24.0f;
inline constexpr float kTinyBelowPixels = 10.0f;
Geometry buildPrimitive(PrimitiveShape shape, Detail detail = Detail::Full);

} // namespace platform::detail
