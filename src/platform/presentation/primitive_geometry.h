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

Geometry buildPrimitive(PrimitiveShape shape);

} // namespace platform::detail
