// Scene drawing: shadow map, sky, instanced meshes, lines, particles, glows, world text.

#include "platform/presentation/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/presentation/gl_shaders.h"
#include "platform/presentation/primitive_geometry.h"
#include "platform/presentation/sprites.h"
#include "platform/presentation/text_layout.h"
#include "platform/presentation/texture_mipmaps.h"
#include "platform/ui.h"

namespace platform::detail {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {
// Draws the scene and the UI with OpenGL. init() makes the programs, shape buffers and textures
// once; renderFrame() gathers the scene into the flat list drawn_, draws each enabled camera from
// it and leaves the picture in frame_, where present() and readPixels() fetch it. cullFor() marks
// in visible_ what one view can see, and the shadow map and the camera share those marks, so each
// pass must follow its own culling. Entries point into surfaces_, and surfaceOrder_ into drawn_,
// so both lists hold only until the next collectScene().
GLint loc(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// Takes one-byte red or four-byte RGBA pixels. Null data only reserves the storage, as
// ensureTarget() does for its colour buffer. The new texture stays bound.
GLuint makeTexture(int w, int h, GLenum format, const void* data, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows of the one-channel font atlas may have any length in bytes, while GL by default expects
  // each row to start on a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), w, h, 0, format, GL_UNSIGNED_BYTE, data);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The smaller levels are made here, not by the driver: a software driver takes ten times as long.
  if (mipmaps && data) {
    const int channels = format == GL_RED ? 1 : 4;
    // Level 0 is the picture uploaded above, so the chain fills the levels from 1 up.
    int level = 0;
    for (const MipLevel& m : mipChain(w, h, channels, static_cast<const std::uint8_t*>(data)))
      glTexImage2D(GL_TEXTURE_2D, ++level, static_cast<GLint>(internal), m.width, m.height, 0, format, GL_UNSIGNED_BYTE,
                   m.pixels.data());
  }
  return t;
}

Vec3 rgb(const Color& c) { return {c.x, c.y, c.z}; }
} // namespace

GlRenderer::~GlRenderer() {
  for (auto& s : shapes_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vbo);
    glDeleteBuffers(1, &s.ibo);
  }
  GLuint buffers[] = {instanceVbo_, fxVbo_, uiVbo_};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {emptyVao_, fxVao_, uiVao_};
  glDeleteVertexArrays(3, arrays);
  GLuint textures[] = {spriteTex_, fontTex_, fontBoldTex_, shadowTex_};
  glDeleteTextures(4, textures);
  glDeleteFramebuffers(1, &shadowFbo_);
  auto dropTarget = [](Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  };
  // GL skips names that are 0, so objects that were never made need no test of their own.
  dropTarget(frame_);
  if (lastWorld_.fbo) dropTarget(lastWorld_);
  if (scaledView_.fbo) dropTarget(scaledView_);
  // The multisampled frame holds its colour in a renderbuffer and not in a texture, so
  // dropTarget() would delete the wrong kind of object.
  if (frameMs_.fbo) {
    glDeleteFramebuffers(1, &frameMs_.fbo);
    glDeleteRenderbuffers(1, &frameMs_.color);
    glDeleteRenderbuffers(1, &frameMs_.depth);
  }
  for (auto& [name, t] : renderTextures_) dropTarget(t);
  for (GLuint p : {depthProgram_, skyProgram_, fxProgram_}) glDeleteProgram(p);
  // meshProgram_ is only a copy of one of these names and must not be deleted as well.
  for (GLuint p : meshPrograms_) glDeleteProgram(p);
  for (GLuint p : uiPrograms_) glDeleteProgram(p);
}

// Builds a variant of the mesh program the first time its number of taps is asked for and reuses
// it afterwards. A shadowTaps of 3 or more becomes 4. A failed build leaves its slot at 0, so the
// next call tries again.
bool GlRenderer::pickMeshProgram(const QualitySettings& q, std::string& error) {
  const int taps = q.shadowTaps <= 1 ? 1 : q.shadowTaps == 2 ? 2 : 4;
  GLuint& p = meshPrograms_[taps == 1 ? 0 : taps == 2 ? 1 : 2];
  if (!p) p = buildProgram(kMeshShader, error, meshDefines(taps));
  if (!p) return false;
  meshProgram_ = p;
  return true;
}

bool GlRenderer::init(int samples, std::string& error) {
  samplesAsked_ = samples;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  // These are Mesa's drivers that draw on the CPU, hence the lower starting quality. The level is
  // set before the mesh program is picked and the shadow map is sized, since both read the current
  // settings.
  software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
  QualitySettings::setLevel(software_ ? QualityLevel::Medium : QualityLevel::High);
  if (!pickMeshProgram(QualitySettings::current(), error)) return false;
  if (!(depthProgram_ = buildProgram(kDepthShader, error))) return false;
  if (!(skyProgram_ = buildProgram(kSkyShader, error))) return false;
  if (!(fxProgram_ = buildProgram(kEffectShader, error))) return false;
  // Both fonts share the glyph program's source; each program reads the texture unit of its mode.
  const int uiSource[kUiModes] = {0, 1, 1, 3, 4};
  for (int m = 0; m < kUiModes; ++m) {
    if (!(uiPrograms_[m] = buildProgram(kUiShader, error, uiModeDefines(uiSource[m])))) return false;
    glUseProgram(uiPrograms_[m]);
    // A sampler can only be set on the program in use. Modes 0 to 3 read the unit of their own
    // number, so the two modes built from source 1 read units 1 and 2, and mode 4 goes back to
    // unit 0.
    glUniform1i(loc(uiPrograms_[m], "uTex"), m < 4 ? m : 0);
  }
  glUseProgram(0);

  glGenBuffers(1, &instanceVbo_);
  // The buffers hold all shapes at the first level of detail, then all at the next: shape s of
  // level n sits at s + n * kPrimitiveShapes. detailedShape() works out its index in the same way.
  for (int s = 0; s < kShapeBuffers; ++s) {
    const Geometry g =
        buildPrimitive(static_cast<PrimitiveShape>(s % kPrimitiveShapes), static_cast<Detail>(s / kPrimitiveShapes));
    ShapeBuffers& b = shapes_[static_cast<std::size_t>(s)];
    uploadTriangles(g.vertices, g.indices, b.vao, b.vbo, b.ibo);
    b.indexCount = static_cast<GLsizei>(g.indices.size());
    // The attributes below are recorded in the vertex array that uploadTriangles() leaves bound.
    // Every shape points at the same instance buffer, so drawInstances() can refill it without
    // setting up the arrays again.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Attributes 3 to 8 carry one Instance as six groups of four floats: the matrix in four, then
    // the colour, then params. The divisor of 1 moves them on once per instance and not once per
    // vertex.
    for (int i = 0; i < 6; ++i) {
      const GLuint l = static_cast<GLuint>(3 + i);
      glEnableVertexAttribArray(l);
      glVertexAttribPointer(l, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(static_cast<std::size_t>(16 * i)));
      glVertexAttribDivisor(l, 1);
    }
  }
  // The sky has no vertex data, but a core profile draws nothing without a bound vertex array.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &fxVao_);
  glBindVertexArray(fxVao_);
  glGenBuffers(1, &fxVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  // The byte offsets follow the order of FxVertex: three floats of position, two of texture place
  // at 12, four of colour at 20 and the mode at 36. A change to the struct has to be matched here,
  // and likewise for UiVertex below.
  const GLsizei fs = sizeof(FxVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(20));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, fs, reinterpret_cast<void*>(36));

  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei us = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(32));
  glBindVertexArray(0);

  const SpriteAtlas& atlas = spriteAtlas();
  spriteTex_ = makeTexture(atlas.width, atlas.height, GL_RGBA, atlas.rgba.data(), true);
  const BakedFont& regular = font(false);
  const BakedFont& bold = font(true);
  if (regular.loaded)
    fontTex_ = makeTexture(regular.atlasWidth, regular.atlasHeight, GL_RED, regular.atlas.data(), true);
  if (bold.loaded) fontBoldTex_ = makeTexture(bold.atlasWidth, bold.atlasHeight, GL_RED, bold.atlas.data(), true);

  glGenTextures(1, &shadowTex_);
  // This leaves the new texture bound for the settings below. They belong to the texture and not
  // to its storage, so they survive a later change of size.
  ensureShadowMap(QualitySettings::current().shadowMapSize);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how far the reference depth passes the test and not the
  // stored depth, so the shader has to read the map through a shadow sampler.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // The map has no colour attachment; without these two calls some GL versions report such a frame
  // buffer as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!shadowOk) {
    error = "the shadow-map frame buffer is incomplete";
    return false;
  }
  return true;
}

// Gives the same texture object new storage, so its place in shadowFbo_ stays valid when the
// quality changes. The old depths are lost, which does no harm because renderShadowMap() redraws
// them all.
void GlRenderer::ensureShadowMap(int size) {
  size = std::clamp(size, 64, 8192);
  if (size == shadowSize_) return;
  shadowSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
}

// A target that already has the right size keeps its picture, which the last world and the render
// textures between their due frames depend on. A new size loses it. The frame buffer is left bound
// only when it was rebuilt, so callers bind it themselves.
void GlRenderer::ensureTarget(Target& t, int w, int h) {
  if (t.fbo && t.width == w && t.height == h) return;
  if (t.fbo) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  t.width = w, t.height = h;
  t.color = makeTexture(w, h, GL_RGBA, nullptr, false);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

void GlRenderer::ensureFrame(int w, int h) {
  ensureTarget(frame_, w, h);
  // A negative count given to init() hands the choice to the quality settings. A count of 1 or
  // less means no multisampling, and 8 on a driver that allows 4 becomes 4.
  int samples = samplesAsked_ >= 0 ? samplesAsked_ : QualitySettings::current().antialiasSamples;
  samples = samples > 1 ? std::min(samples, maxSamples_) : 0;
  if (samples == samples_ && (samples_ <= 0 || (frameMs_.width == w && frameMs_.height == h))) return;
  if (frameMs_.fbo) {
    glDeleteFramebuffers(1, &frameMs_.fbo);
    glDeleteRenderbuffers(1, &frameMs_.color);
    glDeleteRenderbuffers(1, &frameMs_.depth);
    // Clears the names too, so that with antialiasing switched off neither a later call nor the
    // destructor deletes them again.
    frameMs_ = {};
  }
  samples_ = samples;
  if (samples_ <= 0) return;
  frameMs_.width = w, frameMs_.height = h;
  glGenRenderbuffers(1, &frameMs_.color);
  glBindRenderbuffer(GL_RENDERBUFFER, frameMs_.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &frameMs_.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, frameMs_.depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &frameMs_.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, frameMs_.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameMs_.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameMs_.depth);
}

void GlRenderer::collectScene() {
  drawn_.clear();
  offsetPrimitives_ = false;
  // Has to come before the loop below stores pointers to the uploaded surfaces in the entries.
  surfaces_.dropUnused();
  auto entry = [](const Mat4& m, const Material& mat, unsigned bit, bool castShadows) {
    Drawn d{};
    std::copy_n(glm::value_ptr(m), 16, d.inst.m);
    d.inst.color[0] = mat.color.x, d.inst.color[1] = mat.color.y, d.inst.color[2] = mat.color.z;
    d.inst.color[3] = mat.color.w;
    const bool unlit = mat.shader.rfind("Unlit", 0) == 0;
    // An unlit material is passed on as fully emissive, so the shader needs no separate flag for
    // it.
    d.inst.params[0] = unlit ? 1.0f : std::clamp(mat.emission, 0.0f, 1.0f);
    d.inst.params[1] = std::clamp(mat.smoothness, 0.0f, 1.0f);
    d.inst.params[2] = mat.stripes * mat.textureScale.y;
    d.inst.params[3] = mat.textureOffset.y;
    d.layerBit = bit;
    // An alpha below 0.999 makes a material transparent even if it is not marked so. Such entries
    // never cast shadows.
    d.transparent = mat.transparent || mat.color.w < 0.999f;
    d.castShadows = castShadows && !d.transparent;
    d.depthOffset = std::max(0.0f, mat.depthOffset);
    return d;
  };
  int groups = 0;
  for (const MeshRenderer* r : MeshRenderer::enabledRenderers()) {
    if (!r->isActiveAndEnabled() || !r->mesh()) continue;
    const Mat4 world = r->drawnMatrix();
    // One bit per layer, tested against the camera's culling mask; the & 31 keeps the shift within
    // the 32 bits.
    const unsigned bit = 1u << (static_cast<unsigned>(r->gameObject().layer()) & 31u);
    for (const MeshPart& p : r->mesh()->parts) {
      const MaterialRef mat = r->materialFor(p.materialIndex);
      if (!mat) continue;
      // Read from the right: the part is scaled, turned and moved within its mesh, and only then
      // placed in the world.
      const Mat4 m =
          world * glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Mat4(1.0f), p.size);
      Drawn d = entry(m, *mat, bit, r->castShadows);
      d.shape = static_cast<int>(p.shape);
      d.center = Vec3(m[3]);
      // The unit primitives fit in a cube of side 1 about their centre.
      const Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
      // Half the diagonal of the transformed cube: sizes 2, 2 and 1 give 0.5 * sqrt(4 + 4 + 1) =
      // 1.5. The sphere of this radius is what culling and the level of detail go by.
      d.radius = 0.5f * std::sqrt(glm::dot(c0, c0) + glm::dot(c1, c1) + glm::dot(c2, c2));
      offsetPrimitives_ = offsetPrimitives_ || d.depthOffset > 0;
      drawn_.push_back(d);
    }
    const auto& surfaces = r->mesh()->surfaces();
    if (surfaces.empty()) continue;
    const auto& uploaded = surfaces_.of(r->mesh());
    for (std::size_t i = 0; i < surfaces.size() && i < uploaded.size(); ++i) {
      const MaterialRef mat = r->materialFor(surfaces[i].materialIndex);
      if (!mat) continue;
      Drawn d = entry(world, *mat, bit, r->castShadows);
      d.shape = kSurface;
      d.surface = &uploaded[i];
      // The longest of the three axes, so the scaled sphere still encloses a chunk when the object
      // is stretched unevenly.
      const float scale =
          std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
      d.extent = uploaded[i].extent * scale;
      // One entry per chunk, so each is culled on its own; the order of drawing keeps to the whole.
      d.group = ++groups;
      for (const GlSurfaces::Chunk& c : uploaded[i].chunks) {
        d.chunk = &c;
        d.center = Vec3(world * Vec4(c.center, 1.0f));
        d.radius = c.radius * scale;
        drawn_.push_back(d);
      }
    }
  }
  // The pointers are taken only now that drawn_ has stopped growing, because push_back may move
  // its elements.
  surfaceOrder_.clear();
  for (const Drawn& d : drawn_)
    if (d.shape == kSurface) surfaceOrder_.push_back(&d);
  // Larger depth offsets come first, then smaller surfaces. Chunks of one surface have equal keys
  // and were added one after another, so a stable sort keeps them side by side, which the grouping
  // in drawOpaque() needs.
  std::stable_sort(surfaceOrder_.begin(), surfaceOrder_.end(), [](const Drawn* a, const Drawn* b) {
    return a->depthOffset != b->depthOffset ? a->depthOffset > b->depthOffset : a->extent < b->extent;
  });
  // The sun: the first enabled directional light.
  hasSun_ = false;
  for (Light* l : engine::findObjectsOfType<Light>()) {
    if (!l->isActiveAndEnabled() || l->type != LightType::Directional) continue;
    // A directional light shines along its forward axis, so the way to the sun is the opposite
    // one.
    toSun_ = -glm::normalize(l->transform().drawnRotation() * engine::vec3::forward);
    sunColor_ = rgb(l->color) * l->intensity;
    shadowsOn_ = l->shadows;
    hasSun_ = true;
    break;
  }
  // toSun_ keeps its last value here; the black colour is what takes the sun's light away.
  if (!hasSun_) {
    sunColor_ = Vec3(0);
    shadowsOn_ = false;
  }
}

// Picks a coarser mesh for round shapes that look small; the other shapes keep their single form.
// In a view 1080 pixels high with a field of 60 degrees, scale.pixels is about 935, so a radius of
// 0.5 at a distance of 10 covers about 47 pixels.
int GlRenderer::detailedShape(const Drawn& d, const DetailScale& scale) {
  const PrimitiveShape shape = static_cast<PrimitiveShape>(d.shape);
  if (shape != PrimitiveShape::Sphere && shape != PrimitiveShape::Capsule && shape != PrimitiveShape::Cylinder)
    return d.shape;
  float pixels = d.radius * scale.pixels;
  if (scale.perspective) pixels /= std::max(1e-3f, engine::distance(d.center, scale.eye));
  const int level = pixels < kTinyBelowPixels ? 2 : pixels < kCoarseBelowPixels ? 1 : 0;
  return d.shape + level * kPrimitiveShapes;
}

// Draws in three passes: plain primitives with one instanced call per shape and level, then
// primitives with a depth offset one at a time, then surfaces. The want function chooses the
// entries. When depthOffsets is false, as for the shadow map, offsets are ignored and those
// primitives go into the plain pass.
template <class Want>
void GlRenderer::drawOpaque(Want want, bool depthOffsets, const DetailScale& scale, bool nearFirst) {
  for (auto& bucket : buckets_) bucket.clear();
  for (const Drawn& d : drawn_) {
    if (d.shape == kSurface || !want(d) || (depthOffsets && d.depthOffset > 0)) continue;
    // The squared distance sorts the same as the distance and saves a square root per entry.
    const float key = nearFirst ? engine::sqrMagnitude(d.center - scale.eye) : 0.0f;
    buckets_[static_cast<std::size_t>(detailedShape(d, scale))].emplace_back(key, &d);
  }
  for (std::size_t s = 0; s < buckets_.size(); ++s) {
    auto& bucket = buckets_[s];
    if (bucket.empty()) continue;
    // Near to far, so what is hidden fails the depth test before it is shaded.
    if (nearFirst)
      std::sort(bucket.begin(), bucket.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    scratch_.clear();
    for (const auto& entry : bucket) scratch_.push_back(entry.second->inst);
    drawInstances(scratch_, static_cast<int>(s));
  }
  if (depthOffsets && offsetPrimitives_) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    for (const Drawn& d : drawn_) {
      if (d.shape == kSurface || d.depthOffset <= 0 || !want(d)) continue;
      // The offset is GL state and cannot differ between instances of one call, hence the single
      // draws. Negative values pull the faces towards the viewer, so they win over a surface they
      // lie on.
      glPolygonOffset(-d.depthOffset, -d.depthOffset);
      scratch_.assign(1, d.inst);
      drawInstances(scratch_, detailedShape(d, scale));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // The wanted chunks of one drawn surface go in one call.
  for (std::size_t i = 0; i < surfaceOrder_.size();) {
    // The first chunk stands for its whole group: the others differ only in chunk, center and
    // radius, so the matrix, the colour and the offset are taken from here.
    const Drawn& d = *surfaceOrder_[i];
    chunks_.clear();
    // This inner loop is what moves i on, past the unwanted chunks too, so a group without a
    // visible chunk is skipped as a whole.
    for (; i < surfaceOrder_.size() && surfaceOrder_[i]->group == d.group; ++i)
      if (want(*surfaceOrder_[i])) chunks_.push_back(surfaceOrder_[i]->chunk);
    if (chunks_.empty()) continue;
    const bool offset = depthOffsets && d.depthOffset > 0;
    if (offset) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-d.depthOffset, -d.depthOffset);
    }
    GlSurfaces::draw(*d.surface, chunks_, d.inst.m, d.inst.color, d.inst.params);
    ++drawCalls_;
    drawnInstances_ += static_cast<int>(chunks_.size());
    if (offset) glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

// Draws a single chunk, for the transparent pass, where the chunks of one surface may have other
// glass between them in the order of distance.
void GlRenderer::drawSurface(const Drawn& d) {
  chunks_.assign(1, d.chunk);
  GlSurfaces::draw(*d.surface, chunks_, d.inst.m, d.inst.color, d.inst.params);
  ++drawCalls_;
  ++drawnInstances_;
}

void GlRenderer::drawInstances(const std::vector<Instance>& inst, int shape) {
  if (inst.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Each call replaces the whole buffer, so the driver can hand out fresh storage and need not
  // wait for an earlier draw that still reads the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(Instance)), inst.data(), GL_STREAM_DRAW);
  const ShapeBuffers& b = shapes_[static_cast<std::size_t>(shape)];
  glBindVertexArray(b.vao);
  glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(inst.size()));
  ++drawCalls_;
  drawnInstances_ += static_cast<int>(inst.size());
}

void GlRenderer::cullFor(const Mat4& viewProj, Vec3 eye, float fogEnd, unsigned mask) {
  // The six planes of the clip volume (-w <= x, y, z <= w), pointing inwards.
  Vec4 planes[6];
  // After the transpose t[i] is row i of the matrix. The clip rule -w <= x then reads as row 3
  // plus row 0, dotted with the point, being at least 0, and x <= w as row 3 minus row 0.
  const glm::mat4 t = glm::transpose(viewProj);
  for (int i = 0; i < 3; ++i) {
    planes[2 * i] = t[3] + t[i];
    planes[2 * i + 1] = t[3] - t[i];
  }
  // Dividing by the length of the normal turns the plane's value into a distance in world units,
  // which can be compared with a radius.
  for (Vec4& p : planes) p /= std::max(1e-12f, glm::length(Vec3(p)));
  // The marks run parallel to drawn_ by index and start at 0, so an entry skipped by layer or fog
  // stays hidden.
  visible_.assign(drawn_.size(), 0);
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    const Drawn& d = drawn_[i];
    if (!(d.layerBit & mask)) continue;
    // Wholly beyond the fog's end it would be drawn in the fog's colour, as the sky's horizon is.
    if (engine::distance(d.center, eye) - d.radius > fogEnd) continue;
    bool inside = true;
    // A sphere counts as outside only when it lies wholly behind one plane. Near a corner of the
    // view an unseen one can pass, which costs a draw but never leaves a hole.
    for (const Vec4& p : planes) inside = inside && glm::dot(Vec3(p), d.center) + p.w >= -d.radius;
    visible_[i] = inside;
  }
}

void GlRenderer::renderShadowMap(const CameraView& view) {
  // A square around the ground ahead of the camera, seen from the sun.
  const QualitySettings& q = QualitySettings::current();
  ensureShadowMap(q.shadowMapSize);
  const float range = std::max(1.0f, q.shadowRange);
  // The tiny upward part keeps normalize() from dividing by zero when the camera looks straight up
  // or down. A range of 60 puts the centre of the square 30 away from the camera and makes the
  // square 120 wide.
  const Vec3 focus =
      view.position + glm::normalize(Vec3(view.forward.x, 0, view.forward.z) + Vec3(0, 1e-4f, 0)) * (range * 0.5f);
  // With the sun almost overhead the usual up axis would be parallel to the line of sight, and
  // lookAt could not find a sideways direction.
  const Vec3 up = std::fabs(toSun_.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lv = glm::lookAtLH(focus + toSun_ * 140.0f, focus, up);
  // Orthographic: the mesh shader carries a point's place in the map without its w.
  const Mat4 lp = glm::orthoLH_NO(-range, range, -range, range, 1.0f, 300.0f);
  lightViewProj_ = lp * lv;
  // Only casters inside the sun's box can shade the square.
  cullFor(lightViewProj_, view.position, 1e30f, view.mask);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the sun, more on steep faces, so that a lit face
  // does not shade itself.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(loc(depthProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  // The map's texels per metre, for the casters' level of detail.
  const DetailScale detail{view.position, static_cast<float>(shadowSize_) / (2.0f * range), false};
  drawOpaque([&](const Drawn& d) { return d.castShadows && seen(d); }, false, detail, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderer::renderFrame(int width, int height) {
  ++frameCount_;
  drawCalls_ = 0;
  drawnInstances_ = 0;
  ensureFrame(width, height);
  collectScene();

  std::vector<engine::Camera*> cams;
  for (engine::Camera* c : engine::findObjectsOfType<engine::Camera>())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  // Cameras that draw into textures go first, so the screen cameras and the UI can show this
  // frame's pictures. Within each group a lower depth is drawn earlier and so ends up underneath.
  std::stable_sort(cams.begin(), cams.end(), [](const engine::Camera* a, const engine::Camera* b) {
    const bool at = !a->targetTexture.empty(), bt = !b->targetTexture.empty();
    if (at != bt) return at;
    return a->depth < b->depth;
  });

  // Below full scale (and without antialiasing) the screen cameras draw into a smaller target
  // that is stretched onto the frame before the UI, which stays at full resolution.
  const float scale = std::clamp(QualitySettings::current().renderScale, 0.25f, 1.0f);
  // At a scale of 0.5 a frame of 1920 by 1080 is drawn at 960 by 540. The floor of 1 keeps a tiny
  // window from asking for an empty target.
  const int viewW = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int viewH = std::max(1, static_cast<int>(std::lround(height * scale)));
  const bool scaled = samples_ <= 0 && (viewW != width || viewH != height);
  if (scaled) ensureTarget(scaledView_, viewW, viewH);
  for (engine::Camera* c : cams) {
    const auto& r = c->rect;
    if (!c->targetTexture.empty()) {
      const QualitySettings& q = QualitySettings::current();
      const engine::Vec2 size =
          glm::max(engine::Vec2(1), glm::round(RenderTextures::size(c->targetTexture) * q.renderTextureScale));
      Target& t = renderTextures_[c->targetTexture];
      const bool sized = t.fbo && t.width == static_cast<int>(size.x) && t.height == static_cast<int>(size.y);
      // A texture keeps its last picture between the frames it is due on.
      auto [last, fresh] = textureFrames_.try_emplace(c->targetTexture, frameCount_);
      // A texture is due when it is new, has the wrong size or has waited long enough: an interval
      // of 3 draws it on frames 10, 13 and 16. The test for the current frame lets a second camera
      // add to a texture that another has just drawn.
      const bool due =
          fresh || !sized || last->second == frameCount_ ||
          frameCount_ - last->second >= static_cast<unsigned long long>(std::max(1, q.renderTextureInterval));
      if (!due) continue;
      last->second = frameCount_;
      ensureTarget(t, static_cast<int>(size.x), static_cast<int>(size.y));
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      renderCamera(*c, static_cast<int>(r.x * size.x), static_cast<int>(r.y * size.y),
                   static_cast<int>(r.width * size.x), static_cast<int>(r.height * size.y), t.width, t.height);
    } else {
      const int w = scaled ? viewW : width, h = scaled ? viewH : height;
      // renderCamera() draws into whatever frame buffer is bound, so it has to be bound before the
      // call.
      glBindFramebuffer(GL_FRAMEBUFFER, scaled ? scaledView_.fbo : samples_ > 0 ? frameMs_.fbo : frame_.fbo);
      renderCamera(*c, static_cast<int>(std::lround(r.x * w)), static_cast<int>(std::lround(r.y * h)),
                   static_cast<int>(std::lround(r.width * w)), static_cast<int>(std::lround(r.height * h)), w, h);
    }
  }
  const bool anyScreenCamera =
      std::any_of(cams.begin(), cams.end(), [](const engine::Camera* c) { return c->targetTexture.empty(); });
  if (scaled && anyScreenCamera) {
    // A blit is clipped by the scissor test, so a rectangle left on would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledView_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    glBlitFramebuffer(0, 0, viewW, viewH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  // Noted before ensureTarget(), which replaces a target of another size by one with undefined
  // contents; the saved world is then no longer valid.
  const bool lastWorldSized = lastWorld_.fbo && lastWorld_.width == width && lastWorld_.height == height;
  ensureTarget(lastWorld_, width, height);
  lastWorldValid_ = lastWorldValid_ && lastWorldSized;
  const GLuint drawn = samples_ > 0 ? frameMs_.fbo : frame_.fbo;
  glDisable(GL_SCISSOR_TEST);
  // With no screen camera the UI goes straight onto the resolved frame, over the last world
  // (a multisampled target cannot be blitted into).
  const bool resolve = samples_ > 0 && anyScreenCamera;
  // The world is saved before the UI goes on top, so a later frame without a screen camera can
  // show it again under a fresh UI.
  if (anyScreenCamera) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lastWorld_.fbo);
    // From a multisampled source this copy also resolves the samples; GL then requires equal sizes
    // on both sides.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    lastWorldValid_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
  } else if (lastWorldValid_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, lastWorld_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glClearColor(0.08f, 0.09f, 0.11f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glViewport(0, 0, width, height);
  drawUi(width, height);
  // The UI went into the multisampled target, so that target is resolved once more, now into the
  // frame that present() reads.
  if (resolve) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameMs_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::renderCamera(const engine::Camera& cam, int vx, int vy, int vw, int vh, int targetW, int targetH) {
  // The rectangle is cut to the target. If nothing is left the camera is skipped, which also keeps
  // the aspect below from dividing by zero.
  vx = std::clamp(vx, 0, targetW), vy = std::clamp(vy, 0, targetH);
  vw = std::clamp(vw, 0, targetW - vx), vh = std::clamp(vh, 0, targetH - vy);
  if (vw <= 0 || vh <= 0) return;
  // Remembers the caller's target, because the shadow pass binds its own frame buffer and this one
  // has to be restored after it.
  GLint fbo = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);

  CameraView view;
  // A camera riding on a moving body sees from where that body is drawn.
  const engine::Transform& t = cam.transform();
  const engine::Quat look = t.drawnRotation();
  view.position = t.drawnPosition();
  view.forward = look * engine::vec3::forward;
  view.right = look * engine::vec3::right;
  view.up = look * engine::vec3::up;
  view.mask = cam.cullingMask;
  view.view = glm::lookAtLH(view.position, view.position + view.forward, view.up);
  const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  // The near plane stays above 0 and the far plane beyond it, since the projections divide by
  // their difference.
  const float nearP = std::max(0.01f, cam.nearClipPlane), farP = std::max(nearP + 0.01f, cam.farClipPlane);
  if (cam.orthographic) {
    const float s = cam.orthographicSize;
    view.proj = glm::orthoLH_NO(-s * aspect, s * aspect, -s, s, nearP, farP);
    // Pixels per world unit: a view 1080 high with a size of 5 shows 10 units, so each takes 108
    // pixels at any distance.
    view.detail = {view.position, static_cast<float>(vh) / (2.0f * std::max(1e-3f, s)), false};
  } else {
    const float fov = glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f));
    view.proj = glm::perspectiveLH_NO(fov, aspect, nearP, farP);
    view.detail = {view.position, static_cast<float>(vh) / (2.0f * std::tan(fov * 0.5f)), true};
  }
  view.viewProj = view.proj * view.view;

  const bool vertexLit = cam.renderingPath == engine::RenderingPath::VertexLit;
  const bool shadows = shadowsOn_ && hasSun_ && !cam.orthographic && !vertexLit;
  if (shadows) {
    renderShadowMap(view);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
  }

  glViewport(vx, vy, vw, vh);
  // A clear ignores the viewport but obeys the scissor, so this keeps one camera from wiping the
  // rest of a shared target.
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  const RenderSettings& rs = RenderSettings::current();
  // A depth clear does nothing while depth writes are off, so they are switched on first.
  glDepthMask(GL_TRUE);
  if (cam.clearDepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    const Color bg = cam.backgroundColor;
    glClearColor(bg.x, bg.y, bg.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const bool sky = !cam.clearDepthOnly && !cam.orthographic;

  glEnable(GL_DEPTH_TEST);
  // The sky lies exactly at the cleared depth, so the test has to accept equal values.
  glDepthFunc(GL_LEQUAL);
  // Primitives list their outside faces clockwise as seen on screen; the backs are culled
  // (which also keeps a glass box from blending twice).
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // A quality change picks its program here; one that cannot be built keeps the last.
  std::string unused;
  pickMeshProgram(QualitySettings::current(), unused);
  glUseProgram(meshProgram_);
  glUniformMatrix4fv(loc(meshProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniformMatrix4fv(loc(meshProgram_, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
  glUniform3fv(loc(meshProgram_, "uCameraPos"), 1, glm::value_ptr(view.position));
  glUniform3fv(loc(meshProgram_, "uToSun"), 1, glm::value_ptr(toSun_));
  glUniform3fv(loc(meshProgram_, "uSunColor"), 1, glm::value_ptr(sunColor_));
  glUniform3fv(loc(meshProgram_, "uAmbientSky"), 1, glm::value_ptr(rgb(rs.ambientSky)));
  glUniform3fv(loc(meshProgram_, "uAmbientGround"), 1, glm::value_ptr(rgb(rs.ambientGround)));
  glUniform3fv(loc(meshProgram_, "uFogColor"), 1, glm::value_ptr(rgb(rs.fogColor)));
  // The fog's start and its scale per metre, so each pixel multiplies instead of dividing.
  const bool fogged = rs.fog && rs.fogEnd > rs.fogStart;
  // Fog from 50 to 250 gives a scale of 1 / 200 = 0.005. A scale of 0 stands for no fog, and the
  // check above also rules out a division by zero when start and end meet.
  const float fog[2] = {rs.fogStart, fogged ? 1.0f / (rs.fogEnd - rs.fogStart) : 0.0f};
  glUniform2fv(loc(meshProgram_, "uFog"), 1, fog);
  glUniform1i(loc(meshProgram_, "uShadows"), shadows ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glUniform1i(loc(meshProgram_, "uShadowMap"), 0);
  glUniform1f(loc(meshProgram_, "uShadowTexel"), 1.0f / static_cast<float>(std::max(1, shadowSize_)));
  // Lamps: the enabled point lights nearest the camera.
  std::vector<std::pair<float, Light*>> lamps;
  for (Light* l : engine::findObjectsOfType<Light>())
    if (l->isActiveAndEnabled() && l->type == LightType::Point)
      lamps.emplace_back(engine::distance(l->transform().drawnPosition(), view.position), l);
  std::sort(lamps.begin(), lamps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The cap of 8 matches the two arrays below. A vertex-lit camera gets no lamps at all.
  const int lampCount = vertexLit ? 0 : std::min<int>(8, static_cast<int>(lamps.size()));
  Vec4 lampPos[8], lampColor[8];
  for (int i = 0; i < lampCount; ++i) {
    Light* l = lamps[static_cast<std::size_t>(i)].second;
    // The fourth number carries the lamp's range, held at 0.1 or more.
    lampPos[i] = Vec4(l->transform().drawnPosition(), std::max(0.1f, l->range));
    lampColor[i] = Vec4(rgb(l->color) * l->intensity, 1);
  }
  glUniform1i(loc(meshProgram_, "uLampCount"), lampCount);
  if (lampCount > 0) {
    glUniform4fv(loc(meshProgram_, "uLampPos"), lampCount, glm::value_ptr(lampPos[0]));
    glUniform4fv(loc(meshProgram_, "uLampColor"), lampCount, glm::value_ptr(lampColor[0]));
  }

  // Culls again even after a shadow pass, because that pass left the marks of the sun's view in
  // visible_.
  cullFor(view.viewProj, view.position, fogged ? rs.fogEnd : 1e30f, view.mask);
  glDisable(GL_BLEND);
  drawOpaque([&](const Drawn& d) { return !d.transparent && seen(d); }, true, view.detail, true);
  // The sky after the opaque meshes, on the far plane: only the pixels nothing covers are shaded.
  if (sky) drawSky(view, cam.backgroundColor);

  // Lines, text and sprites are flat and may be seen from behind, so back faces are drawn here.
  glDisable(GL_CULL_FACE);
  drawEffects(view, cam.drawsLensFlares);
  glEnable(GL_CULL_FACE);

  // Transparent meshes, far to near, in runs of one shape.
  std::vector<const Drawn*> glass;
  for (const Drawn& d : drawn_)
    if (d.transparent && seen(d)) glass.push_back(&d);
  if (!glass.empty()) {
    // Blending depends on order: a far pane has to be in the picture before a nearer one is laid
    // over it.
    std::sort(glass.begin(), glass.end(), [&](const Drawn* a, const Drawn* b) {
      return engine::sqrMagnitude(a->center - view.position) > engine::sqrMagnitude(b->center - view.position);
    });
    glUseProgram(meshProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_); // the effects pass bound the font here
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Glass is tested against the opaque depths but writes none, so one pane cannot hide another
    // that overlaps it.
    glDepthMask(GL_FALSE);
    std::size_t i = 0;
    while (i < glass.size()) {
      if (glass[i]->shape == kSurface) {
        drawSurface(*glass[i++]);
        continue;
      }
      scratch_.clear();
      const int shape = glass[i]->shape;
      while (i < glass.size() && glass[i]->shape == shape) scratch_.push_back(glass[i++]->inst);
      // The run is sorted far to near, so its last entry is the nearest one, and its level of
      // detail serves for the whole run.
      drawInstances(scratch_, detailedShape(*glass[i - 1], view.detail));
    }
    glDepthMask(GL_TRUE);
  }
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

// Fills the pixels the opaque meshes left free. Depth writes are off so that the sky leaves the
// depth buffer untouched for the glass and effects that follow.
void GlRenderer::drawSky(const CameraView& view, const Color& background) {
  const RenderSettings& rs = RenderSettings::current();
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  const Mat4 inv = glm::inverse(view.viewProj);
  glUniformMatrix4fv(loc(skyProgram_, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  glUniform3fv(loc(skyProgram_, "uZenith"), 1, glm::value_ptr(rgb(background)));
  // Without fog the background is the plain camera colour.
  const Vec3 horizon = rs.fog ? rgb(rs.fogColor) : rgb(background);
  glUniform3fv(loc(skyProgram_, "uHorizon"), 1, glm::value_ptr(horizon));
  glUniform3fv(loc(skyProgram_, "uToSun"), 1, glm::value_ptr(toSun_));
  glUniform3fv(loc(skyProgram_, "uSunColor"), 1, glm::value_ptr(sunColor_));
  glUniform1i(loc(skyProgram_, "uSun"), hasSun_ ? 1 : 0);
  glBindVertexArray(emptyVao_);
  // No attributes are bound, so the vertex shader has to make the three corners itself from the
  // vertex number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Gathers lines, texts, sprites, particles and flares as camera-ready triangles in the one list
// fx_ and draws it in at most two calls. The mode on each vertex tells the shader what it is: 0
// for lines, 1 for particles and flares, 2 for text and 4 for sprites.
void GlRenderer::drawEffects(const CameraView& view, bool flares) {
  fx_.clear();
  auto vert = [&](Vec3 p, float u, float v, const Color& c, float mode) {
    fx_.push_back({p.x, p.y, p.z, u, v, c.x, c.y, c.z, c.w, mode});
  };
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Color& col, float mode, float u0 = 0, float v0 = 0,
                  float u1 = 1, float v1 = 1) {
    // a: bottom-left, b: bottom-right, c: top-right, d: top-left
    vert(a, u0, v1, col, mode), vert(b, u1, v1, col, mode), vert(c, u1, v0, col, mode);
    vert(a, u0, v1, col, mode), vert(c, u1, v0, col, mode), vert(d, u0, v0, col, mode);
  };
  auto billboard = [&](Vec3 center, float size, const Color& c, float mode) {
    // Uses the camera's own axes, so the square always faces the view, whatever the object's
    // rotation.
    const Vec3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
    quad(center - r - u, center + r - u, center + r + u, center - r + u, c, mode);
  };

  for (LineRenderer* l : engine::findObjectsOfType<LineRenderer>()) {
    if (!l->isActiveAndEnabled() || l->positionCount() < 2 || !(view.mask & (1u << (l->gameObject().layer() & 31))))
      continue;
    std::vector<Vec3> pts;
    const Mat4 lineWorld = l->useWorldSpace ? Mat4(1.0f) : l->transform().drawnMatrix();
    for (const Vec3& p : l->positions()) pts.push_back(Vec3(lineWorld * Vec4(p, 1.0f)));
    const float hw = l->width * 0.5f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec3 a = pts[i], b = pts[i + 1];
      const Vec3 dir = engine::normalizedOrZero(b - a);
      // Two equal points in a row have no direction, and the piece between them has no length to
      // draw.
      if (dir == Vec3(0)) continue;
      // A line that faces the camera gets its width at right angles to the view; any other lies
      // flat, with its width along the ground.
      Vec3 side = l->faceCamera ? glm::cross(dir, view.position - a) : glm::cross(Vec3(0, 1, 0), dir);
      side = engine::normalizedOrZero(side) * hw;
      // Flat lines float a little above their points, so they do not flicker against ground at the
      // same height.
      const Vec3 lift = l->faceCamera ? Vec3(0) : Vec3(0, 0.03f, 0);
      // Extend each piece by half a width so corners close.
      const Vec3 ea = a - dir * (i == 0 ? 0.0f : hw * 0.5f) + lift,
                 eb = b + dir * (i + 2 == pts.size() ? 0.0f : hw * 0.5f) + lift;
      quad(ea - side, ea + side, eb + side, eb - side, l->color, 0);
    }
  }

  for (WorldText* wt : engine::findObjectsOfType<WorldText>()) {
    if (!wt->isActiveAndEnabled() || wt->text.empty()) continue;
    const float px = 48.0f;
    const auto runs = parseRichText(wt->text, wt->color, false);
    const auto glyphs = layoutText(runs, {-2000, -2000, 4000, 4000}, px, wt->anchor, false, false);
    if (glyphs.empty()) continue;
    // Anchor the block at the object: shift by the laid-out block's anchor point.
    const float s = wt->characterSize / (px * 1.15f);
    const engine::Transform& t = wt->transform();
    const Vec3 o = t.drawnPosition();
    const engine::Quat turn = t.drawnRotation();
    const Vec3 ax = wt->faceCamera ? view.right : turn * engine::vec3::right * t.lossyScale().x;
    const Vec3 ay = wt->faceCamera ? view.up : turn * engine::vec3::up * t.lossyScale().y;
    for (const PlacedGlyph& g : glyphs) {
      const Vec3 a = o + ax * (g.quad.x * s) + ay * (g.quad.y * s);
      const Vec3 bx = ax * (g.quad.width * s), by = ay * (g.quad.height * s);
      quad(a, a + bx, a + bx + by, a + by, g.color, 2, g.u0, g.v0, g.u1, g.v1);
    }
  }

  for (SpriteRenderer* sr : engine::findObjectsOfType<SpriteRenderer>()) {
    if (!sr->isActiveAndEnabled() || !(view.mask & (1u << (sr->gameObject().layer() & 31)))) continue;
    const engine::Transform& t = sr->transform();
    const Vec3 sc = t.lossyScale();
    const engine::Quat turn = t.drawnRotation();
    const Vec3 ax = (sr->faceCamera ? view.right : turn * engine::vec3::right) * (sr->size.x * sc.x * 0.5f);
    const Vec3 ay = (sr->faceCamera ? view.up : turn * engine::vec3::up) * (sr->size.y * sc.y * 0.5f);
    const Vec3 o = t.drawnPosition();
    const SpriteEntry& e = spriteAtlas().find(sr->sprite);
    quad(o - ax - ay, o + ax - ay, o + ax + ay, o - ax + ay, sr->color, 4, e.u0, e.v0, e.u1, e.v1);
  }

  for (ParticleSystem* ps : engine::findObjectsOfType<ParticleSystem>()) {
    if (!ps->isActiveAndEnabled()) continue;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      // The share of its life a particle has used: at age 0.5 of 2 it is 0.25, so size and colour
      // are a quarter of the way to their end values.
      const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      billboard(p.position, glm::mix(ps->startSize, ps->endSize, k), glm::mix(ps->startColor, ps->endColor, k), 1);
    }
  }
  // Marks where blending changes: what was added so far is blended by alpha, and the flares after
  // it are added to the picture. New alpha effects have to be pushed before this line.
  const std::size_t alphaCount = fx_.size();
  for (LensFlare* f : engine::findObjectsOfType<LensFlare>()) {
    if (!flares) break;
    if (!f->isActiveAndEnabled() || f->brightness <= 0) continue;
    const Vec3 p = f->transform().drawnPosition();
    Color c = f->color;
    c.w = std::clamp(f->brightness, 0.0f, 1.0f);
    billboard(p, f->size * std::max(0.0f, f->brightness), c, 1);
    // A second, fainter square 2.6 times as wide forms a halo round the core.
    c.w *= 0.35f;
    billboard(p, f->size * std::max(0.0f, f->brightness) * 2.6f, c, 1);
  }
  if (fx_.empty()) return;

  glUseProgram(fxProgram_);
  glUniformMatrix4fv(loc(fxProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(view.viewProj));
  glUniform3fv(loc(fxProgram_, "uCameraPos"), 1, glm::value_ptr(view.position));
  const RenderSettings& rs = RenderSettings::current();
  glUniform3fv(loc(fxProgram_, "uFogColor"), 1, glm::value_ptr(rgb(rs.fogColor)));
  const float fogOff[2] = {0, 0}, fogOn[2] = {rs.fogStart, rs.fogEnd};
  glUniform2fv(loc(fxProgram_, "uFogRange"), 1, rs.fog ? fogOn : fogOff);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glUniform1i(loc(fxProgram_, "uFont"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, spriteTex_);
  glUniform1i(loc(fxProgram_, "uSprites"), 1);
  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_.size() * sizeof(FxVertex)), fx_.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Effects are hidden by opaque meshes but write no depth, so overlapping squares do not cut
  // holes in each other.
  glDepthMask(GL_FALSE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (alphaCount > 0) {
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(alphaCount));
    ++drawCalls_;
  }
  if (fx_.size() > alphaCount) {
    // Adding light gives the same sum in any order, so the flares need no sorting.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(alphaCount), static_cast<GLsizei>(fx_.size() - alphaCount));
    ++drawCalls_;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::present(int ww, int wh) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, ww, wh);
  // At the frame's own size each pixel is copied as it is, over the whole window: a software
  // driver's filtered copy would fetch four texels for every one.
  const bool sameSize = ww == frame_.width && wh == frame_.height;
  if (!sameSize) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // A frame of another size is stretched over the whole window, without keeping its proportions.
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  // No frame has been drawn yet, so there is nothing to read; the outputs stay as they were.
  if (!frame_.fbo) return false;
  width = frame_.width, height = frame_.height;
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(width * height * 4));
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  rgba.resize(raw.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // GL returns the bottom row first, and the caller gets the top row first: at a height of 3,
  // output row 0 is copied from raw row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                rgba.data() + static_cast<std::size_t>(y) * row);
  return true;
}

// Gives 0 until a camera has drawn into that name. A change of size makes a new texture, so
// callers should ask again and not keep the number.
GLuint GlRenderer::textureFor(const std::string& name) {
  auto it = renderTextures_.find(name);
  return it == renderTextures_.end() ? 0 : it->second.color;
}

} // namespace platform::detail
