#pragma once
// The OpenGL renderer: every enabled camera in depth order (render-texture cameras first)
// into one frame buffer, then the widgets on top. Needs a current GL 3.3 core context.

#include <array>
#include <cstdint>
#include <epoxy/gl.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/presentation/gl_surfaces.h"
#include "platform/presentation/primitive_geometry.h"
#include "platform/rendering.h"

namespace platform::detail {

struct UiItem;

class GlRenderer {
public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Builds shaders and buffers and sets the device's quality level; false with a reason.
  // A negative sample count leaves antialiasing to the quality level.
  bool init(int samples, std::string& error);
  // Whether the GL drawing is done by a software rasteriser.
  bool softwareRasterizer() const { return software_; }
  // Draws the frame into the frame buffer of that size.
  void renderFrame(int width, int height);
  // Copies the frame to the window's buffer.
  void present(int windowWidth, int windowHeight);
  // The last frame, rows from the top.
  bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
  int drawCalls() const { return drawCalls_; }
  int drawnInstances() const { return drawnInstances_; }
  void finish() { glFinish(); }

private:
  struct Instance {
    float m[16];
    float color[4];
    float params[4];
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  // How large things come out in a pass, to pick each round shape's level of detail: the pixels
  // a metre covers at a metre's distance (perspective) or at any distance (orthographic).
  struct DetailScale {
    engine::Vec3 eye;
    float pixels;
    bool perspective;
  };
  struct CameraView {
    engine::Mat4 view, proj, viewProj;
    engine::Vec3 position, forward, right, up;
    unsigned mask;
    DetailScale detail;
  };
  struct FxVertex {
    float x, y, z, u, v, r, g, b, a, mode;
  };
  struct UiVertex {
    float x, y, u, v, r, g, b, a, mode;
  };

  void ensureTarget(Target& t, int w, int h);
  void ensureFrame(int w, int h);
  void collectScene();
  void renderShadowMap(const CameraView& view);
  // Marks in visible_ the entries inside the view's frustum and short of its fog.
  void cullFor(const engine::Mat4& viewProj, engine::Vec3 eye, float fogEnd, unsigned mask);
  void ensureShadowMap(int size);
  // Points meshProgram_ at the program for the quality settings, building it the first time;
  // false with the compiler's message when it cannot be built.
  bool pickMeshProgram(const QualitySettings& q, std::string& error);
  void renderCamera(const engine::Camera& cam, int vx, int vy, int vw, int vh, int targetW, int targetH);
  struct Drawn;
  bool seen(const Drawn& d) const { return visible_[static_cast<std::size_t>(&d - drawn_.data())] != 0; }
  // Draws instances of a shape's buffers (a shape, plus kPrimitiveShapes times its level of detail).
  void drawInstances(const std::vector<Instance>& inst, int shape);
  // The buffers an entry is drawn with: round shapes whose bounds come out smaller than
  // kCoarseBelowPixels across their radius take the coarse detail, below kTinyBelowPixels the
  // tiny one. Each keeps its outline within about a pixel of the true curve.
  static int detailedShape(const Drawn& d, const DetailScale& scale);
  // The opaque entries that `want` picks: primitives instanced by shape, surfaces one by one.
  // Depth offsets apply when asked (not in the shadow map, which has its own). With nearFirst,
  // each shape's instances go nearest the eye first.
  template <class Want>
  void drawOpaque(Want want, bool depthOffsets, const DetailScale& scale, bool nearFirst);
  void drawSurface(const Drawn& d);
  void drawSky(const CameraView& view, const Color& background);
  void drawEffects(const CameraView& view, bool flares);
  void drawUi(int width, int height);
  void flushUi(GLuint imageTexture);
  void uiQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
              float mode, float rotation = 0, engine::Vec2 pivot = {0, 0});
  void uiImage(const struct UiItem& item);
  void uiText(const struct UiItem& item);
  GLuint textureFor(const std::string& renderTexture);

  // The mesh program for the current quality (meshProgram_), picked from those built so far by
  // shadow taps (1, 2, 4).
  GLuint meshPrograms_[3] = {};
  GLuint meshProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, fxProgram_ = 0;
  // The widget programs by vertex mode: sprite, font, bold font, image, solid colour.
  static constexpr int kUiModes = 5;
  GLuint uiPrograms_[kUiModes] = {};
  struct ShapeBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0, depthVao = 0;
    GLsizei indexCount = 0;
  };
  static constexpr int kShapeBuffers = 8 * kDetailLevels;
  std::array<ShapeBuffers, kShapeBuffers> shapes_{}; // each shape at full, then coarse, then tiny detail
  GLuint instanceVbo_ = 0;
  GLuint emptyVao_ = 0;
  GLuint fxVao_ = 0, fxVbo_ = 0, uiVao_ = 0, uiVbo_ = 0;
  GLuint spriteTex_ = 0, fontTex_ = 0, fontBoldTex_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  int samplesAsked_ = -1; // negative: the quality level's
  int samples_ = 0;
  int maxSamples_ = 0;
  bool software_ = false;
  unsigned long long frameCount_ = 0;
  // The frame each render texture was last drawn on.
  std::map<std::string, unsigned long long> textureFrames_;
  Target frame_;   // resolved frame, read back for screenshots
  Target frameMs_; // multisampled drawing target when samples_ > 0
  // The world as the screen cameras last drew it (before the UI), shown behind the UI while
  // no camera draws to the screen (a paused level switches its camera off).
  Target lastWorld_;
  Target scaledView_; // the screen cameras' picture below full scale
  bool lastWorldValid_ = false;
  std::map<std::string, Target> renderTextures_;

  // The frame's scene, gathered once and drawn by every camera: primitive instances and
  // triangle surfaces (shape kSurface).
  static constexpr int kPrimitiveShapes = 8, kSurface = kPrimitiveShapes;
  static_assert(kShapeBuffers == kPrimitiveShapes * kDetailLevels);
  struct Drawn {
    Instance inst;
    int shape;
    unsigned layerBit;
    bool transparent;
    bool castShadows;
    float depthOffset;
    engine::Vec3 center;
    const GlSurfaces::Surface* surface;
    const GlSurfaces::Chunk* chunk;
    int group;    // the chunks of one surface of one renderer share it
    float extent; // of a surface, in the world
    float radius; // of a sphere around what is drawn, in the world
  };
  std::vector<Drawn> drawn_;
  std::vector<char> visible_; // per entry of drawn_, for the pass being drawn
  // The surfaces in drawing order: layers lying over others first, then the larger ones (the
  // ground last), so what they cover fails the depth test instead of being shaded again.
  std::vector<const Drawn*> surfaceOrder_;
  bool offsetPrimitives_ = false; // any primitive with a depth offset this frame
  GlSurfaces surfaces_;
  std::vector<Instance> scratch_;
  std::vector<const GlSurfaces::Chunk*> chunks_;
  std::array<std::vector<std::pair<float, const Drawn*>>, kShapeBuffers> buckets_; // per shape buffers, with distances
  std::vector<FxVertex> fx_;
  std::vector<UiVertex> ui_;
  engine::Mat4 lightViewProj_{1.0f};
  bool shadowsOn_ = false;
  engine::Vec3 toSun_{0.4f, 0.8f, -0.3f};
  engine::Vec3 sunColor_{1, 1, 1};
  bool hasSun_ = false;
  int drawCalls_ = 0;
  int drawnInstances_ = 0;
  int uiScissor_[4] = {0, 0, 0, 0};
  bool uiScissorOn_ = false;
};

} // namespace platform::detail
