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

// Round shapes come in two levels of detail: full, and coarse for those drawn small on screen,
// where the extra triangles would cost vertex work without changing a pixel. Flat shapes are the
// same at both.
enum class Detail { Full, Coarse };
Geometry buildPrimitive(PrimitiveShape shape, Detail detail = Detail::Full);

} // namespace platform::detail
