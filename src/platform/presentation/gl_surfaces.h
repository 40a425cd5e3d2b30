#pragma once
// The triangle surfaces of meshes on the GPU: uploaded once per mesh revision, freed when no one
// holds the mesh any more. Needs a current GL 3.3 core context.

#include <cstdint>
#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/presentation/primitive_geometry.h"
#include "platform/rendering.h"

namespace platform::detail {

// A vertex array over the vertices (position, normal and uv at attributes 0 to 2) and their
// index buffer, left bound so the caller can add attributes of its own.
void uploadTriangles(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices, GLuint& vao,
                     GLuint& vbo, GLuint& ibo);

class GlSurfaces {
public:
  // A run of a surface's triangles lying in one square of the ground, so the renderer can
  // leave out the parts of a large surface that are out of view.
  struct Chunk {
    GLsizei firstIndex = 0, indexCount = 0;
    engine::Vec3 center{0, 0, 0}; // of its bounds, in the mesh's space
    float radius = 0;             // half the diagonal of its bounds
  };
  struct Surface {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    engine::Vec3 center{0, 0, 0}; // of its bounds, in the mesh's space
    float extent = 0;             // the diagonal of its bounds
    std::vector<Chunk> chunks;    // one for a small surface
  };
  // Surfaces wider than this are cut into squares of this side (in the mesh's space).
  static constexpr float kChunkSide = 40.0f;

  GlSurfaces() = default;
  ~GlSurfaces();
  GlSurfaces(const GlSurfaces&) = delete;
  GlSurfaces& operator=(const GlSurfaces&) = delete;

  // The mesh's surfaces on the GPU, in the order of Mesh::surfaces(); uploaded when new or edited.
  const std::vector<Surface>& of(const MeshRef& mesh);
  // Frees the buffers of meshes that are gone.
  void dropUnused();

  // Draws chunks of one surface with the mesh and depth shaders. The per-instance inputs (matrix columns,
  // colour, material values) are given as constant attributes: one surface is one draw call.
  // Chunks that follow each other in the index buffer are drawn as one run.
  static void draw(const Surface& s, const std::vector<const Chunk*>& chunks, const float matrix[16],
                   const float color[4], const float params[4]);

private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    unsigned long long revision = 0;
    std::vector<Surface> surfaces;
  };
  static void upload(const Mesh& mesh, Entry& e);
  // Reorders the triangles of `indices` square by square and lists the squares.
  static std::vector<Chunk> cutIntoChunks(const MeshSurface& s, std::vector<std::uint32_t>& indices);
  static void release(Entry& e);
  std::unordered_map<const Mesh*, Entry> entries_;
};

} // namespace platform::detail
