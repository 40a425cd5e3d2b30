/*
 * Keeps the triangles of meshes in GL buffers and draws selected parts of them. Entries are found
 * by mesh address, and a weak pointer and a revision number tell whether the stored copy still
 * belongs to that mesh and is up to date. On a mismatch the old buffers are released, the indices
 * are regrouped into chunks, and the result is uploaded in that order, since the chunk ranges
 * refer to it. Drawing then joins neighbouring chunks into runs. Creation, drawing and destruction
 * all need the GL context to be current.
 */
#include "platform/presentation/gl_surfaces.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/presentation/primitive_geometry.h"

namespace platform::detail {

// Overwrites the three names without deleting what they held, so a caller replacing buffers must
// release the old ones first.
void uploadTriangles(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices, GLuint& vao,
                     GLuint& vbo, GLuint& ibo) {
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // The byte offsets 0, 12 and 24 assume eight packed floats: three of position, three of normal,
  // two of uv. A change to MeshVertex must be repeated here.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
  glGenBuffers(1, &ibo);
  // The vertex array records this binding, so it must be bound already; drawing later needs only
  // the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
}

// Surface holds bare GL names and has no destructor of its own, so the buffers are freed here.
GlSurfaces::~GlSurfaces() {
  for (auto& [mesh, e] : entries_) release(e);
}

// The mesh must not be null. The returned reference is good until dropUnused removes the entry; a
// later call for an edited mesh refills the same vector.
const std::vector<GlSurfaces::Surface>& GlSurfaces::of(const MeshRef& mesh) {
  Entry& e = entries_[mesh.get()];
  // A new mesh at the address of one that is gone is uploaded afresh.
  if (e.mesh.lock() != mesh || e.revision != mesh->revision()) {
    // A new entry has an empty weak pointer, so its first lookup lands here too. Releasing comes
    // first because upload appends to the list.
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

// Adds one Surface for each MeshSurface, even an empty one, so indices into both lists match. Each
// surface needs as many normals as positions.
void GlSurfaces::upload(const Mesh& mesh, Entry& e) {
  std::vector<MeshVertex> vertices;
  for (const MeshSurface& s : mesh.surfaces()) {
    Surface out;
    vertices.clear();
    engine::Vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < s.positions.size(); ++i) {
      const engine::Vec3& p = s.positions[i];
      const engine::Vec3& n = s.normals[i];
      // The uv is the position seen from above, in mesh units.
      vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, p.x, p.z});
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    out.center = s.positions.empty() ? engine::Vec3(0) : (lo + hi) * 0.5f;
    out.extent = s.positions.empty() ? 0.0f : glm::length(hi - lo);
    // A copy, because cutting reorders the indices and the mesh is const.
    std::vector<std::uint32_t> indices = s.indices;
    out.chunks = cutIntoChunks(s, indices);
    uploadTriangles(vertices, indices, out.vao, out.vbo, out.ibo);
    out.indexCount = static_cast<GLsizei>(indices.size());
    e.surfaces.push_back(out);
  }
  // Keeps a later index buffer binding from altering the last surface's vertex array.
  glBindVertexArray(0);
}

std::vector<GlSurfaces::Chunk> GlSurfaces::cutIntoChunks(const MeshSurface& s, std::vector<std::uint32_t>& indices) {
  const std::size_t triangles = indices.size() / 3;
  // Drops a trailing incomplete triangle: 7 indices become 6.
  indices.resize(triangles * 3);
  auto vertex = [&](std::uint32_t i) { return i < s.positions.size() ? s.positions[i] : engine::Vec3(0); };
  engine::Vec3 lo(1e30f), hi(-1e30f);
  for (std::uint32_t i : indices) lo = glm::min(lo, vertex(i)), hi = glm::max(hi, vertex(i));
  // Cutting starts above 60 units on x or z; height does not count. A surface 50 wide stays whole,
  // while one 100 wide spans columns 0 to 2, and a centre 85 from the low edge falls in column 2.
  const bool wide = triangles > 0 && std::max(hi.x - lo.x, hi.z - lo.z) > kChunkSide * 1.5f;
  // Each triangle goes to the square holding its centre, seen from above.
  std::map<std::pair<int, int>, std::vector<std::uint32_t>> squares;
  for (std::size_t t = 0; t < triangles; ++t) {
    const engine::Vec3 c = (vertex(indices[3 * t]) + vertex(indices[3 * t + 1]) + vertex(indices[3 * t + 2])) / 3.0f;
    const std::pair<int, int> key = wide ? std::make_pair(static_cast<int>(std::floor((c.x - lo.x) / kChunkSide)),
                                                          static_cast<int>(std::floor((c.z - lo.z) / kChunkSide)))
                                         : std::make_pair(0, 0);
    auto& list = squares[key];
    list.insert(list.end(), indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
  }
  std::vector<Chunk> chunks;
  indices.clear();
  for (const auto& [key, list] : squares) {
    Chunk c;
    c.firstIndex = static_cast<GLsizei>(indices.size());
    c.indexCount = static_cast<GLsizei>(list.size());
    // Triangles are never split and may reach past their square, so the bounds come from the
    // vertices themselves.
    engine::Vec3 clo(1e30f), chi(-1e30f);
    for (std::uint32_t i : list) clo = glm::min(clo, vertex(i)), chi = glm::max(chi, vertex(i));
    c.center = (clo + chi) * 0.5f;
    c.radius = glm::length(chi - clo) * 0.5f;
    indices.insert(indices.end(), list.begin(), list.end());
    chunks.push_back(c);
  }
  return chunks;
}

void GlSurfaces::release(Entry& e) {
  for (Surface& s : e.surfaces) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
  }
  e.surfaces.clear();
}

void GlSurfaces::draw(const Surface& s, const std::vector<const Chunk*>& chunks, const float matrix[16],
                      const float color[4], const float params[4]) {
  thread_local std::vector<GLsizei> counts;
  thread_local std::vector<const void*> offsets;
  counts.clear(), offsets.clear();
  // No chunk starts at -1, so the first one always opens a run, and closeRun ignores this initial
  // empty one.
  GLsizei runStart = 0, runEnd = -1;
  auto closeRun = [&] {
    if (runEnd <= runStart) return;
    counts.push_back(runEnd - runStart);
    offsets.push_back(reinterpret_cast<const void*>(static_cast<std::size_t>(runStart) * sizeof(std::uint32_t)));
  };
  // Chunks given as (first 0, count 6), (6, 9) and (30, 3) become two runs: 15 indices at byte 0
  // and 3 at byte 120. Only chunks passed in buffer order can join.
  for (const Chunk* c : chunks) {
    if (c->indexCount == 0) continue;
    if (c->firstIndex != runEnd) {
      closeRun();
      runStart = c->firstIndex;
    }
    runEnd = c->firstIndex + c->indexCount;
  }
  closeRun();
  if (counts.empty()) return;
  glBindVertexArray(s.vao);
  // Locations 3-8 are the instance inputs of the shaders; with no array bound they read these.
  for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(3 + i, matrix + 4 * i);
  // These values belong to the context and not to the vertex array, so they are set anew on each
  // draw.
  glVertexAttrib4fv(7, color);
  glVertexAttrib4fv(8, params);
  glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                      static_cast<GLsizei>(counts.size()));
}

} // namespace platform::detail
