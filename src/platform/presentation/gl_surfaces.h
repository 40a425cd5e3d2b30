#pragma once
// The triangle surfaces of meshes on the GPU: uploaded once per mesh revision, freed when no one
// holds the mesh any more. Needs a current GL 3.3 core context.

#include <epoxy/gl.h>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rendering.h"

namespace platform::detail {

class GlSurfaces {
public:
  struct Surface {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    engine::Vec3 center{0, 0, 0}; // of its bounds, in the mesh's space
    float extent = 0;             // the diagonal of its bounds
  };

  GlSurfaces() = default;
  ~GlSurfaces();
  GlSurfaces(const GlSurfaces&) = delete;
  GlSurfaces& operator=(const GlSurfaces&) = delete;

  // The mesh's surfaces on the GPU, in the order of Mesh::surfaces(); uploaded when new or edited.
  const std::vector<Surface>& of(const MeshRef& mesh);
  // Frees the buffers of meshes that are gone.
  void dropUnused();

  // Draws one surface with the mesh and depth shaders. The per-instance inputs (matrix columns,
  // colour, material values) are given as constant attributes: one surface is one draw call.
  static void draw(const Surface& s, const float matrix[16], const float color[4], const float params[4]);

private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    unsigned long long revision = 0;
    std::vector<Surface> surfaces;
  };
  static void upload(const Mesh& mesh, Entry& e);
  static void release(Entry& e);
  std::unordered_map<const Mesh*, Entry> entries_;
};

} // namespace platform::detail
