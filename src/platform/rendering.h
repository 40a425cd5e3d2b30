#pragma once
// What the renderer draws: meshes made of primitives and triangle surfaces with materials, lines (the route line),
// particle systems drawn as billboards, lights, glow sprites and the scene-wide fog and
// ambient settings. Components attach to scene objects; a disabled renderer draws nothing.
// The window draws them through OpenGL; headless runs keep every value but draw nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace platform {

using Color = engine::Vec4; // linear RGBA, 0..1

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{0.86f, 0.18f, 0.16f, 1};
inline constexpr Color green{0.24f, 0.72f, 0.3f, 1};
inline constexpr Color blue{0.2f, 0.45f, 0.85f, 1};
inline constexpr Color yellow{0.98f, 0.8f, 0.18f, 1};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
} // namespace colors

// A colour by name ("green", "Red", "white", ...) or as #rgb, #rrggbb or #rrggbbaa; nothing
// for anything else.
std::optional<Color> parseColor(std::string_view text);

// Surface look of a mesh. Materials are shared: changing one changes every renderer that uses
// it; clone() gives a private copy.
class Material {
public:
  explicit Material(std::string name, Color c = colors::white) : color(c), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::shared_ptr<Material> clone(std::string newName = {}) const;

  Color color;
  // Drawn after the opaque meshes, blended by colour alpha, without writing depth.
  bool transparent = false;
  // Stripes along the texture's U axis (road markings, a scrolling belt): offset moves them.
  engine::Vec2 textureOffset{0, 0};
  engine::Vec2 textureScale{1, 1};
  float stripes = 0;  // 0 = plain colour; n = n light stripes per texture unit
  float emission = 0; // 0..1: glows without light (lamps, screens)
  float smoothness = 0.3f;
  // Steps of depth the surface is pulled towards the camera, so a layer lying on another (road
  // markings on the asphalt, the asphalt on the ground) wins the depth test also far away; 0 = none.
  float depthOffset = 0;
  // "Standard" (lit), "Unlit" or a mobile shader name such as "Mobile/Diffuse" (lit).
  std::string shader = "Standard";

private:
  std::string name_;
};
using MaterialRef = std::shared_ptr<Material>;

// Materials by name. Built in: "Default", "Transparent", "Glass", "Asphalt", "Grass",
// "Concrete", "Chrome", "Rubber", "Headlight", "TailLight".
class Materials {
public:
  // The shared material of that name, or null.
  static MaterialRef find(std::string_view name);
  // A new material registered under its name (replacing one of the same name).
  static MaterialRef create(std::string name, Color color, bool transparent = false);
  // Forgets the materials made at run time (tests, scene reloads keep the built-in ones).
  static void resetToBuiltIns();
};

enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Plane, Wedge, Arrow, Quad };

// Axis-aligned box.
struct Bounds {
  engine::Vec3 center{0, 0, 0};
  engine::Vec3 size{0, 0, 0};
  engine::Vec3 min() const { return center - size * 0.5f; }
  engine::Vec3 max() const { return center + size * 0.5f; }
  engine::Vec3 extents() const { return size * 0.5f; }
  void encapsulate(const Bounds& other);
  bool contains(const engine::Vec3& p) const;
};

// One primitive of a mesh, placed in the mesh's space. All shapes are unit sized before
// scaling: a box of 1 x 1 x 1, a cylinder of diameter 1 and height 1 along Y, a plane of
// 1 x 1 facing +Y, a wedge rising from -Z (low) to +Z (high), an arrow pointing +Z.
struct MeshPart {
  PrimitiveShape shape = PrimitiveShape::Box;
  engine::Vec3 position{0, 0, 0};
  engine::Quat rotation{1, 0, 0, 0};
  engine::Vec3 size{1, 1, 1};
  int materialIndex = 0; // into the renderer's materials
};

// Triangles of a mesh in the mesh's space, for surfaces primitives cannot make (roads along
// their curves, terrain, water). Each triangle lists its corners so that cross(b - a, c - a)
// points out of its front (clockwise seen from the front in this left-handed world); backs
// are culled. The renderer uploads a surface once and draws it with the scene's light, fog and
// shadows.
struct MeshSurface {
  std::vector<engine::Vec3> positions;
  std::vector<engine::Vec3> normals;  // one per position; left empty, worked out from the triangles
  std::vector<std::uint32_t> indices; // three per triangle
  int materialIndex = 0;              // into the renderer's materials
};

class Mesh {
public:
  explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::vector<MeshPart> parts;
  Mesh& add(PrimitiveShape shape, engine::Vec3 position, engine::Vec3 size, int materialIndex = 0,
            engine::Quat rotation = engine::Quat(1, 0, 0, 0));
  // Adds a triangle surface (normals worked out when left empty). A surface whose indices are
  // not whole triangles or point past its positions, or whose normals do not match its
  // positions, is left out with an error naming the mesh, and false is returned.
  bool addSurface(MeshSurface surface);
  const std::vector<MeshSurface>& surfaces() const { return surfaces_; }
  // In the mesh's own space.
  Bounds bounds() const;
  // A changing number, so the renderer notices edited parts.
  unsigned long long revision() const { return revision_; }
  void touch() { ++revision_; }

  // A shared mesh of one unit primitive.
  static std::shared_ptr<const Mesh> primitive(PrimitiveShape shape);

private:
  std::string name_;
  std::vector<MeshSurface> surfaces_;
  unsigned long long revision_ = 0;
};
using MeshRef = std::shared_ptr<const Mesh>;

// Draws a mesh with materials at its object's transform.
class MeshRenderer : public engine::Behaviour {
public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef mesh, MaterialRef material) : mesh_(std::move(mesh)) {
    materials_.push_back(std::move(material));
  }

  const MeshRef& mesh() const { return mesh_; }
  void setMesh(MeshRef mesh) { mesh_ = std::move(mesh); }
  // The first material (shared: editing it edits every user).
  MaterialRef material() const { return materials_.empty() ? nullptr : materials_.front(); }
  void setMaterial(MaterialRef m);
  const std::vector<MaterialRef>& materials() const { return materials_; }
  void setMaterials(std::vector<MaterialRef> ms) { materials_ = std::move(ms); }
  // The material a part uses: its index, else the last one, else "Default".
  MaterialRef materialFor(int index) const;
  // The mesh's bounds in world space.
  Bounds worldBounds() const;
  // Where the mesh is drawn this frame: its object's drawn matrix (moved with the rigid body
  // carrying it, see Transform::drawnMatrix).
  engine::Mat4 drawnMatrix() const;

  bool castShadows = true;

  // The renderers that are enabled on active objects, in no particular order (what the
  // renderer draws, without looking through every object).
  static const std::vector<MeshRenderer*>& enabledRenderers();

protected:
  void onEnable() override;
  void onDisable() override;

private:
  MeshRef mesh_;
  std::vector<MaterialRef> materials_;
  int enabledIndex_ = -1;
  // The nearest transform at or above that a pose carrier moves, looked up again when the
  // hierarchy or the carriers change.
  mutable const engine::Transform* carriedFrom_ = nullptr;
  mutable unsigned long long carrierEpoch_ = 0;
};

// A strip through points, drawn lying flat (facing up) unless `faceCamera`; the route line.
class LineRenderer : public engine::Behaviour {
public:
  int positionCount() const { return static_cast<int>(points_.size()); }
  void setPositionCount(int count);
  engine::Vec3 position(int index) const;
  // Out-of-range indices are logged and ignored.
  void setPosition(int index, const engine::Vec3& p);
  void setPositions(std::vector<engine::Vec3> points) { points_ = std::move(points); }
  const std::vector<engine::Vec3>& positions() const { return points_; }

  float width = 0.5f;
  Color color{0.2f, 0.75f, 1.0f, 0.85f};
  bool useWorldSpace = true; // false: the points are in the object's space
  bool faceCamera = false;

private:
  std::vector<engine::Vec3> points_;
};

// A flat sprite (by name, as HUD images use) in the world, tinted by colour; it faces the
// object's -Z side like a sign, or the camera.
class SpriteRenderer : public engine::Behaviour {
public:
  std::string sprite = "Circle";
  Color color = colors::white;
  engine::Vec2 size{1, 1}; // metres
  bool faceCamera = false;
};

enum class LightType { Directional, Point };

// The sun (the first enabled directional light) and lamps (point lights, up to eight drawn).
class Light : public engine::Behaviour {
public:
  LightType type = LightType::Directional;
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1.0f;
  float range = 10.0f;
  bool shadows = true;
};

// A glow sprite at the object's position, seen through nothing in front of it.
class LensFlare : public engine::Behaviour {
public:
  float brightness = 1.0f; // 0 shows nothing
  Color color{1.0f, 0.92f, 0.7f, 1};
  float size = 1.0f; // metres at brightness 1
};

// Emits particles from its object and moves them; the renderer draws them as camera-facing
// quads. Simulation runs on scaled time after the frame's updates, also headless.
class ParticleSystem : public engine::Behaviour {
public:
  struct Particle {
    engine::Vec3 position;
    engine::Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float seed = 0;
  };

  // Settings.
  float duration = 1.0f; // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;
  float emissionRate = 20.0f; // particles per second while playing
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float spreadAngle = 20.0f; // half-angle of the emission cone about the object's up
  float startSize = 0.3f;
  float endSize = 0.8f;
  Color startColor{1, 1, 1, 0.9f};
  Color endColor{1, 1, 1, 0};
  engine::Vec3 gravity{0, 0, 0};
  int maxParticles = 500;

  void play();
  // Stops emitting; live particles fade out (or vanish at once with clear).
  void stop(bool clear = false);
  void restart() { stop(true), play(); }
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return playing_ || !particles_.empty(); }
  // Emits count particles at once, playing or not.
  void emit(int count);
  void clear() { particles_.clear(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step (called by the presentation module).
  void simulate(float dt);

protected:
  void awake() override;

private:
  engine::Vec3 randomDirection();
  float random01();
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  unsigned rng_ = 0x9E3779B9u;
  std::vector<Particle> particles_;
};

// Scene-wide look: fog, ambient light and the sky.
struct RenderSettings {
  bool fog = true;
  Color fogColor{0.72f, 0.8f, 0.9f, 1};
  float fogStart = 60.0f;
  float fogEnd = 400.0f;
  Color ambientSky{0.55f, 0.62f, 0.75f, 1};
  Color ambientGround{0.32f, 0.3f, 0.26f, 1};
  static RenderSettings& current();
};

// How much the renderer spends on a frame. The renderer picks the device's level when it
// starts (Medium on a software rasteriser, High otherwise); the game may set another after.
enum class QualityLevel { Low, Medium, High };
struct QualitySettings {
  QualityLevel level = QualityLevel::High;
  int antialiasSamples = 4;        // per pixel, unless the presentation was given a count
  int shadowMapSize = 2048;        // texels along a side
  float shadowRange = 60.0f;       // half the side of the shadowed square ahead of the camera, in metres
  int shadowTaps = 4;              // filtered shadow-map lookups per pixel: 4, 2, or 1 for the hardest edge
  int renderTextureInterval = 1;   // cameras drawing into textures draw every n-th frame
  float renderTextureScale = 1.0f; // of the textures' set size
  float renderScale = 1.0f;        // of the 3D view's resolution (the UI stays sharp); without antialiasing
  static QualitySettings forLevel(QualityLevel level);
  static QualitySettings& current();
  static void setLevel(QualityLevel level) { current() = forLevel(level); }
};

// Textures cameras draw into (Camera::targetTexture) and HUD images show (Image::texture).
class RenderTextures {
public:
  // The size a named texture is drawn at (256 x 256 unless set).
  static void setSize(const std::string& name, int width, int height);
  static engine::Vec2 size(const std::string& name);
};

} // namespace platform
