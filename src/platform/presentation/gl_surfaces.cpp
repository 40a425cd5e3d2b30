#include "platform/presentation/gl_surfaces.h"

#include "platform/presentation/primitive_geometry.h"

namespace platform::detail {

GlSurfaces::~GlSurfaces() {
  for (auto& [mesh, e] : entries_) release(e);
}

const std::vector<GlSurfaces::Surface>& GlSurfaces::of(const MeshRef& mesh) {
  Entry& e = entries_[mesh.get()];
  // A new mesh at the address of one that is gone is uploaded afresh.
  if (e.mesh.lock() != mesh || e.revision != mesh->revision()) {
    release(e);
    e.mesh = mesh;
    e.revision = mesh->revision();
    upload(*mesh, e);
  }
  return e.surfaces;
}

void GlSurfaces::dropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlSurfaces::upload(const Mesh& mesh, Entry& e) {
  std::vector<MeshVertex> vertices;
  for (const MeshSurface& s : mesh.surfaces()) {
    Surface out;
    vertices.clear();
    engine::Vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < s.positions.size(); ++i) {
      const engine::Vec3& p = s.positions[i];
      const engine::Vec3& n = s.normals[i];
      vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, p.x, p.z});
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    out.center = s.positions.empty() ? engine::Vec3(0) : (lo + hi) * 0.5f;
    out.extent = s.positions.empty() ? 0.0f : glm::length(hi - lo);
    glGenVertexArrays(1, &out.vao);
    glBindVertexArray(out.vao);
    glGenBuffers(1, &out.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, out.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
    glGenBuffers(1, &out.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.indices.size() * sizeof(std::uint32_t)),
                 s.indices.data(), GL_STATIC_DRAW);
    out.indexCount = static_cast<GLsizei>(s.indices.size());
    e.surfaces.push_back(out);
  }
  glBindVertexArray(0);
}

void GlSurfaces::release(Entry& e) {
  for (Surface& s : e.surfaces) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
  }
  e.surfaces.clear();
}

void GlSurfaces::draw(const Surface& s, const float matrix[16], const float color[4], const float params[4]) {
  if (s.indexCount == 0) return;
  glBindVertexArray(s.vao);
  // Locations 3-8 are the instance inputs of the shaders; with no array bound they read these.
  for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(3 + i, matrix + 4 * i);
  glVertexAttrib4fv(7, color);
  glVertexAttrib4fv(8, params);
  glDrawElements(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr);
}

} // namespace platform::detail
