// Rendering values kept by the components: colours, materials, meshes, lines, particles.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "platform/rendering.h"
#include "platform/window.h"

namespace platform {

using engine::Vec3;

// Reads "#rgb", "#rrggbb", "#rrggbbaa" or a colour name in any letter case. Empty text, a bad hex
// digit, another digit count or an unknown name gives nullopt, so the caller picks the fallback.
std::optional<Color> parseColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') {
    std::string hex(text.substr(1));
    auto nibble = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    // Every digit is checked before any is used, so the arithmetic below never sees the -1 that
    // nibble returns for a bad character.
    for (char c : hex)
      if (nibble(c) < 0) return std::nullopt;
    // The short form doubles each digit: "#f80" becomes ff8800, which gives 1, 136/255 = 0.533 and
    // 0.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha starts at 1 because the six-digit form fills just the first three values.
    float v[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) v[i] = (nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1])) / 255.0f;
    return Color{v[0], v[1], v[2], v[3]};
  }
  static const std::map<std::string, Color> named = {
      {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},
      {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},
      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"clear", {0, 0, 0, 0}},
      {"brown", {0.65f, 0.16f, 0.16f, 1}},
      {"purple", {0.5f, 0, 0.5f, 1}},
  };
  // The table's keys are lower case, so the text must be lowered before the lookup; a new name has
  // to be added in lower case too.
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (auto it = named.find(lower); it != named.end()) return it->second;
  return std::nullopt;
}

// The copy takes over every value of this material, and its name too when newName is empty. It is
// not entered in the table, so Materials::find does not return it.
std::shared_ptr<Material> Material::clone(std::string newName) const {
  auto m = std::make_shared<Material>(*this);
  if (!newName.empty()) m->name_ = std::move(newName);
  return m;
}

namespace {
// The transparent comparator std::less<> lets find look up a string_view without building a
// std::string first.
std::map<std::string, MaterialRef, std::less<>>& materialTable() {
  static std::map<std::string, MaterialRef, std::less<>> table;
  return table;
}
// Works on materialTable() directly. Going through materials() would recurse without end, since
// that calls back here while the table is still empty.
void addBuiltIns() {
  auto& t = materialTable();
  auto put = [&](std::string name, Color c, bool transparent = false, float emission = 0, float smooth = 0.3f) {
    auto m = std::make_shared<Material>(name, c);
    m->transparent = transparent;
    m->emission = emission;
    m->smoothness = smooth;
    t[name] = m;
  };
  put("Default", {0.8f, 0.8f, 0.8f, 1});
  put("Transparent", {1, 1, 1, 0.35f}, true);
  put("Glass", {0.55f, 0.7f, 0.8f, 0.55f}, true, 0, 0.9f);
  put("Asphalt", {0.24f, 0.25f, 0.27f, 1}, false, 0, 0.1f);
  put("Grass", {0.36f, 0.58f, 0.28f, 1}, false, 0, 0.05f);
  put("Concrete", {0.7f, 0.69f, 0.66f, 1});
  put("Chrome", {0.85f, 0.87f, 0.9f, 1}, false, 0, 0.95f);
  put("Rubber", {0.08f, 0.08f, 0.09f, 1}, false, 0, 0.05f);
  put("Headlight", {1, 0.97f, 0.85f, 1}, false, 0.9f);
  put("TailLight", {0.9f, 0.08f, 0.06f, 1}, false, 0.7f);
}
// Fills the table on first use, so lookups work without a setup call and do not depend on the
// order in which static objects are built.
std::map<std::string, MaterialRef, std::less<>>& materials() {
  auto& t = materialTable();
  if (t.empty()) addBuiltIns();
  return t;
}
} // namespace

MaterialRef Materials::find(std::string_view name) {
  auto& t = materials();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second;
}

// An existing entry of the same name is replaced, built-ins included. The name is copied into the
// material first because it is moved into the table as the key afterwards.
MaterialRef Materials::create(std::string name, Color color, bool transparent) {
  auto m = std::make_shared<Material>(name, color);
  m->transparent = transparent;
  materials()[std::move(name)] = m;
  return m;
}

// Drops the materials added by create and puts back built-ins that were replaced.
void Materials::resetToBuiltIns() {
  materialTable().clear();
  addBuiltIns();
}

// A box of zero size at the origin counts as empty and is overwritten. Otherwise a default box
// would drag the origin into every union.
void Bounds::encapsulate(const Bounds& o) {
  if (size == Vec3(0) && center == Vec3(0)) {
    *this = o;
    return;
  }
  // Both corners are taken before center and size change, because min() and max() describe the box
  // as it was. On one axis, 0..2 joined with 3..5 gives centre 2.5 and size 5.
  const Vec3 lo = glm::min(min(), o.min()), hi = glm::max(max(), o.max());
  center = (lo + hi) * 0.5f;
  size = hi - lo;
}

bool Bounds::contains(const Vec3& p) const {
  const Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

Mesh& Mesh::add(PrimitiveShape shape, Vec3 position, Vec3 size, int materialIndex, engine::Quat rotation) {
  parts.push_back({shape, position, rotation, size, materialIndex});
  touch();
  return *this;
}

// Takes the surface in whole or not at all: on a fault it logs the first one found, returns false
// and leaves the mesh as it was. Missing normals are computed here, so a stored surface has one
// normal per position.
bool Mesh::addSurface(MeshSurface surface) {
  const std::size_t n = surface.positions.size();
  std::string fault;
  if (surface.indices.size() % 3 != 0)
    fault = std::to_string(surface.indices.size()) + " indices are not whole triangles";
  else if (!surface.normals.empty() && surface.normals.size() != n)
    fault = std::to_string(surface.normals.size()) + " normals for " + std::to_string(n) + " positions";
  // Checking every index here is what lets the loop below, and later readers of the surface, use
  // them without a range check.
  for (std::size_t i = 0; fault.empty() && i < surface.indices.size(); ++i)
    if (surface.indices[i] >= n)
      fault = "index " + std::to_string(i) + " is " + std::to_string(surface.indices[i]) + ", past its " +
              std::to_string(n) + " positions";
  if (!fault.empty()) {
    engine::Log::error("Mesh '" + name_ + "': surface " + std::to_string(surfaces_.size()) + " left out: " + fault);
    return false;
  }
  if (surface.normals.empty()) {
    // Each corner gets the sum of its triangles' area-weighted normals.
    surface.normals.assign(n, Vec3(0));
    for (std::size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
      const std::uint32_t a = surface.indices[i], b = surface.indices[i + 1], c = surface.indices[i + 2];
      // The cross product is twice as long as the triangle's area, so large triangles weigh more
      // in a shared corner. Its direction follows the order of the corners: a, b, c anticlockwise
      // points towards the viewer.
      const Vec3 face =
          glm::cross(surface.positions[b] - surface.positions[a], surface.positions[c] - surface.positions[a]);
      for (std::uint32_t k : {a, b, c}) surface.normals[k] += face;
    }
    // A position that no triangle uses still has a zero sum, which a plain division by length
    // would turn into NaN.
    for (Vec3& v : surface.normals) v = engine::normalizedOrZero(v);
  }
  surfaces_.push_back(std::move(surface));
  touch();
  return true;
}

// Joins the boxes of surfaces and parts in mesh space. The first flag, rather than encapsulate's
// test for an empty box, decides when to start, and a mesh without geometry returns the default
// Bounds.
Bounds Mesh::bounds() const {
  Bounds b;
  bool first = true;
  for (const MeshSurface& s : surfaces_) {
    if (s.positions.empty()) continue;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : s.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const Bounds sb{(lo + hi) * 0.5f, hi - lo};
    if (first)
      b = sb, first = false;
    else
      b.encapsulate(sb);
  }
  for (const MeshPart& p : parts) {
    // The rotated unit box's corners bound every shape.
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i pick the sign on x, y and z, so i = 5 is the corner (0.5, -0.5,
      // 0.5).
      const Vec3 corner((i & 1 ? 0.5f : -0.5f), (i & 2 ? 0.5f : -0.5f), (i & 4 ? 0.5f : -0.5f));
      // Size is applied before rotation, so a part is stretched along its own axes and then
      // turned.
      const Vec3 w = p.position + p.rotation * (corner * p.size);
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    Bounds pb{(lo + hi) * 0.5f, hi - lo};
    if (first)
      b = pb, first = false;
    else
      b.encapsulate(pb);
  }
  return b;
}

// One mesh per shape is built on first request and then shared by everyone who asks, so a change
// made to it would show in each of its users.
MeshRef Mesh::primitive(PrimitiveShape shape) {
  static std::map<PrimitiveShape, MeshRef> cache;
  auto& slot = cache[shape];
  if (!slot) {
    auto m = std::make_shared<Mesh>("Primitive");
    m->add(shape, Vec3(0), Vec3(1));
    slot = m;
  }
  return slot;
}

// Replaces slot 0 and leaves the other slots alone.
void MeshRenderer::setMaterial(MaterialRef m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_[0] = std::move(m);
}

// An index out of range or an empty slot falls back to the last material, then to "Default". With
// two materials, index 5 gives the second.
MaterialRef MeshRenderer::materialFor(int index) const {
  if (index >= 0 && index < static_cast<int>(materials_.size()) && materials_[index]) return materials_[index];
  if (!materials_.empty() && materials_.back()) return materials_.back();
  return Materials::find("Default");
}

// Transforms the eight corners of the local box and boxes them again, so the result encloses the
// mesh but can be larger than a tight fit when rotated. Without a mesh it is a point at the
// transform.
Bounds MeshRenderer::worldBounds() const {
  if (!mesh_) return {transform().position(), Vec3(0)};
  const Bounds local = mesh_->bounds();
  const engine::Mat4& m = transform().localToWorldMatrix();
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 c = local.center + local.extents() * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const Vec3 w = Vec3(m * engine::Vec4(c, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

namespace {
std::vector<MeshRenderer*>& enabledMeshRenderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return enabledMeshRenderers(); }

// Remembers its place in the list so that onDisable can leave without searching.
void MeshRenderer::onEnable() {
  auto& list = enabledMeshRenderers();
  enabledIndex_ = static_cast<int>(list.size());
  list.push_back(this);
}

void MeshRenderer::onDisable() {
  auto& list = enabledMeshRenderers();
  const auto i = static_cast<std::size_t>(enabledIndex_);
  // A renderer that is not in the list at its remembered place is left alone, so a second
  // onDisable does nothing.
  if (enabledIndex_ < 0 || i >= list.size() || list[i] != this) return;
  // The last renderer moves into the gap: taking A out of A, B, C leaves C, B. Removal costs the
  // same for any length, but the list does not keep its order.
  list[i] = list.back();
  list[i]->enabledIndex_ = enabledIndex_;
  list.pop_back();
  // This must come last: when the renderer is itself the last entry, the line that updates the
  // moved one has just written the old index back.
  enabledIndex_ = -1;
}

engine::Mat4 MeshRenderer::drawnMatrix() const {
  const engine::Transform& t = transform();
  // The carrier is looked up again only when the global epoch has moved on; between changes the
  // cached pointer serves each call.
  if (carrierEpoch_ != engine::Transform::carrierEpoch()) {
    carriedFrom_ = t.carriedFrom();
    carrierEpoch_ = engine::Transform::carrierEpoch();
  }
  const engine::Mat4* offset = carriedFrom_ ? carriedFrom_->drawnOffset() : nullptr;
  // The offset stands on the left, so it acts in world space after the object's own transform.
  return offset ? *offset * t.localToWorldMatrix() : t.localToWorldMatrix();
}

void LineRenderer::setPositionCount(int count) { points_.resize(static_cast<std::size_t>(std::max(0, count))); }

Vec3 LineRenderer::position(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return points_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPosition(int index, const Vec3& p) {
  if (index < 0 || index >= positionCount()) {
    engine::Log::error("LineRenderer on '" + name() + "': point " + std::to_string(index) + " is outside 0.." +
                       std::to_string(positionCount() - 1));
    return;
  }
  points_[static_cast<std::size_t>(index)] = p;
}

RenderSettings& RenderSettings::current() {
  static RenderSettings s;
  return s;
}

// Each level lists just what differs from the defaults in QualitySettings, which are the High
// values. Changing a default therefore also changes Medium and Low wherever they do not set that
// field.
QualitySettings QualitySettings::forLevel(QualityLevel level) {
  QualitySettings q;
  q.level = level;
  switch (level) {
  case QualityLevel::High: break;
  case QualityLevel::Medium:
    q.antialiasSamples = 0;
    q.shadowMapSize = 1024;
    q.shadowTaps = 2;
    q.renderTextureInterval = 3;
    q.renderTextureScale = 0.75f;
    break;
  case QualityLevel::Low:
    q.antialiasSamples = 0;
    q.shadowMapSize = 512;
    q.shadowTaps = 1;
    q.shadowRange = 40.0f;
    q.renderTextureInterval = 4;
    q.renderTextureScale = 0.5f;
    q.renderScale = 0.75f;
    break;
  }
  return q;
}

QualitySettings& QualitySettings::current() {
  static QualitySettings s;
  return s;
}

namespace {
std::map<std::string, engine::Vec2>& textureSizes() {
  static std::map<std::string, engine::Vec2> t;
  return t;
}
} // namespace

void RenderTextures::setSize(const std::string& name, int width, int height) {
  textureSizes()[name] = engine::Vec2(std::max(1, width), std::max(1, height));
}

// A name that was never given a size reads as 256 by 256.
engine::Vec2 RenderTextures::size(const std::string& name) {
  auto it = textureSizes().find(name);
  return it == textureSizes().end() ? engine::Vec2(256, 256) : it->second;
}

// --- particles ---

void ParticleSystem::awake() {
  Presentation::ensure();
  // Mixing in the instance id gives each system its own random sequence; it must happen before
  // play and any emission draw from it.
  rng_ ^= static_cast<unsigned>(instanceId() * 2654435761u);
  if (playOnAwake) play();
}

float ParticleSystem::random01() {
  // A linear congruential step that wraps at 32 bits. The low bits of such a generator repeat
  // quickly, so the top 24 are used; a float holds them exactly, which keeps the result below 1.
  rng_ = rng_ * 1664525u + 1013904223u;
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::randomDirection() {
  const float cone = std::clamp(spreadAngle, 0.0f, 180.0f) * engine::kDeg2Rad;
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cap instead of
  // crowding them at its middle. A spreadAngle of 90 gives cosines from 1 down to 0, half a sphere
  // around local +Y.
  const float cosT = 1.0f - random01() * (1.0f - std::cos(cone));
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = random01() * 2.0f * engine::kPi;
  const Vec3 local(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
  return transform().drawnRotation() * local;
}

void ParticleSystem::play() {
  // Calling play on a running system does not restart its cycle.
  if (!playing_) cycleTime_ = 0, emitDebt_ = 0;
  playing_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
  // From where the emitter is drawn, so a puff leaves a moving bus at its drawn exhaust.
  const Vec3 origin = transform().drawnPosition();
  // Particles beyond maxParticles are dropped, not kept for a later step.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    // Speed varies from 0.7 to 1.3 times startSpeed, and lifetime below from 0.8 to 1.2 times
    // startLifetime.
    p.velocity = randomDirection() * startSpeed * (0.7f + 0.6f * random01());
    p.lifetime = std::max(0.01f, startLifetime * (0.8f + 0.4f * random01()));
    p.seed = random01();
    particles_.push_back(p);
  }
}

// Moves and expires the old particles first and emits last, so new ones start at age 0 at the
// emitter. A stopped system still runs its remaining particles to their end.
void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  cycleTime_ += dt;
  emitDebt_ += emissionRate * dt;
  // The fraction is carried over, so low rates work at any step length: 10 per second at 0.016 s
  // adds 0.16 a step, and the seventh step reaches 1.12, emits one and keeps 0.12.
  const int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  emit(n);
  if (cycleTime_ >= duration) {
    if (loop)
      cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
    else
      playing_ = false;
  }
}

} // namespace platform
