/*
 * Turns named presets from the content library into materials, meshes, placed models and particle
 * systems. The library is loaded on first use and kept in one shared State, together with the
 * materials and meshes already made from it. Materials and particle effects may start from a base,
 * whose settings are applied first and then overridden by those the preset itself sets. Unknown
 * names and looping bases raise a ContentError that names the presets file and the entry.
 */
#include "scenes/prefabs/presets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "content/json_reader.h"

namespace prefabs {

using content::ContentError;

namespace {

// A base chain longer than this is taken for a loop.
constexpr int kMaxBaseDepth = 16;

// The two maps hold what was made from the library, so they are only valid for that library and
// are cleared when it is replaced.
struct State {
  std::optional<content::PresetLibrary> library;
  std::map<std::string, platform::MaterialRef, std::less<>> materials;
  std::map<std::string, platform::MeshRef, std::less<>> meshes;
};

State& state() {
  static State s;
  return s;
}

template <class Map>
const typename Map::mapped_type* find(const Map& map, const std::string& name) {
  // The pointer leads into the map itself, so it must not be kept across usePresets, which
  // replaces the library and empties the caches.
  const auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

platform::Color color(const content::Rgba& c) { return {c.r, c.g, c.b, c.a}; }
engine::Vec3 vec(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }
engine::Vec2 vec(const std::array<float, 2>& a) { return {a[0], a[1]}; }

platform::PrimitiveShape shape(content::PartShape s) {
  using content::PartShape;
  using platform::PrimitiveShape;
  switch (s) {
  case PartShape::Box: return PrimitiveShape::Box;
  case PartShape::Cylinder: return PrimitiveShape::Cylinder;
  case PartShape::Sphere: return PrimitiveShape::Sphere;
  case PartShape::Capsule: return PrimitiveShape::Capsule;
  case PartShape::Plane: return PrimitiveShape::Plane;
  case PartShape::Wedge: return PrimitiveShape::Wedge;
  case PartShape::Arrow: return PrimitiveShape::Arrow;
  case PartShape::Quad: return PrimitiveShape::Quad;
  }
  // Reached only by a value outside the enum.
  return PrimitiveShape::Box;
}

// Declared ahead because makeMaterial and materialBase call each other, one level deeper for each
// base.
platform::MaterialRef makeMaterial(const std::string& name, int depth);

// The material `name` starts from: a copy of its base (a preset or a built-in), else plain.
platform::MaterialRef materialBase(const std::string& name, const content::MaterialPreset& p, int depth) {
  const auto& lib = presets();
  if (!p.base) return platform::Materials::create(name, platform::colors::white);
  // Two presets that name each other climb from depth 0 to 16 and stop here. Bases are resolved
  // before anything is created, so a loop leaves no half-made material behind.
  if (depth >= kMaxBaseDepth) throw ContentError(lib.materialsFile + ": " + name + ".base: the bases form a loop");
  platform::MaterialRef base;
  // A preset hides a built-in of the same name, so a preset that names itself as its base counts
  // as a loop.
  if (find(lib.materials, *p.base))
    base = makeMaterial(*p.base, depth + 1);
  else
    base = platform::Materials::find(*p.base);
  if (!base)
    throw ContentError(lib.materialsFile + ": " + name + ".base: names no material preset or built-in material (\"" +
                       *p.base + "\")");
  // The contents are copied into the object just created under this name, so the registry and the
  // caller hold the same material. Cloning under the new name keeps the copy from bringing the
  // base's name along.
  auto m = platform::Materials::create(name, base->color);
  *m = *base->clone(name);
  return m;
}

platform::MaterialRef makeMaterial(const std::string& name, int depth) {
  State& s = state();
  // The name must be that of a preset, as the result is used unchecked; both callers look it up
  // first.
  const content::MaterialPreset* p = find(presets().materials, name);
  // Kept while the engine's registry still holds it: a scene reset forgets run-time materials,
  // and the next scene gets fresh ones.
  if (const auto* made = find(s.materials, name); made && platform::Materials::find(name) == *made) return *made;
  platform::MaterialRef m = materialBase(name, *p, depth);
  // Only the values the preset sets are written, and the rest stay as the base left them.
  if (p->color) m->color = color(*p->color);
  if (p->transparent) m->transparent = *p->transparent;
  if (p->stripes) m->stripes = *p->stripes;
  if (p->emission) m->emission = *p->emission;
  if (p->smoothness) m->smoothness = *p->smoothness;
  if (p->textureOffset) m->textureOffset = vec(*p->textureOffset);
  if (p->textureScale) m->textureScale = vec(*p->textureScale);
  if (p->shader) m->shader = *p->shader;
  // Assignment, not emplace, because a stale entry from before a scene reset may still be here.
  // Emplace would keep it, and every later call would then build the material again.
  s.materials[name] = m;
  return m;
}

const content::ModelPreset& model(const std::string& name) {
  const auto& lib = presets();
  const content::ModelPreset* m = find(lib.models, name);
  if (!m) throw ContentError(lib.modelsFile + ": no model preset named \"" + name + "\"");
  return *m;
}

const content::ParticlePreset& particles(const std::string& name) {
  const auto& lib = presets();
  const content::ParticlePreset* p = find(lib.particles, name);
  if (!p) throw ContentError(lib.particlesFile + ": no particle effect preset named \"" + name + "\"");
  return *p;
}

// The effect and its bases, the furthest base first.
std::vector<const content::ParticlePreset*> particleChain(const std::string& name) {
  const auto& lib = presets();
  std::vector<const content::ParticlePreset*> chain{&particles(name)};
  std::string at = name;
  while (const auto& base = chain.back()->base) {
    // The chain may hold 17 effects, the first and 16 bases, before a further base is refused;
    // this is the same limit as for materials.
    if (chain.size() > kMaxBaseDepth)
      throw ContentError(lib.particlesFile + ": " + at + ".base: the bases form a loop");
    const content::ParticlePreset* next = find(lib.particles, *base);
    if (!next)
      throw ContentError(lib.particlesFile + ": " + at + ".base: names no particle effect preset (\"" + *base + "\")");
    chain.push_back(next);
    // Tracks which effect's base is being followed, so that an error names the entry at fault and
    // not the one first asked for.
    at = *base;
  }
  // Reversed so that the named effect is applied last and wins. If a base sets rate 10 and
  // lifetime 2 and the effect sets only rate 40, the result is rate 40 and lifetime 2.
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void applyChain(platform::ParticleSystem& ps, const std::vector<const content::ParticlePreset*>& chain) {
  for (const content::ParticlePreset* p : chain) {
    if (p->duration) ps.duration = *p->duration;
    if (p->loop) ps.loop = *p->loop;
    if (p->playOnAwake) ps.playOnAwake = *p->playOnAwake;
    if (p->emissionRate) ps.emissionRate = *p->emissionRate;
    if (p->startLifetime) ps.startLifetime = *p->startLifetime;
    if (p->startSpeed) ps.startSpeed = *p->startSpeed;
    if (p->spreadAngle) ps.spreadAngle = *p->spreadAngle;
    if (p->startSize) ps.startSize = *p->startSize;
    if (p->endSize) ps.endSize = *p->endSize;
    if (p->startColor) ps.startColor = color(*p->startColor);
    if (p->endColor) ps.endColor = color(*p->endColor);
    if (p->gravity) ps.gravity = vec(*p->gravity);
    if (p->maxParticles) ps.maxParticles = *p->maxParticles;
  }
}

} // namespace

const content::PresetLibrary& presets() {
  State& s = state();
  // If loading throws, the library stays empty and the next call tries again.
  if (!s.library) s.library = content::loadPresets(content::contentPath("presets"));
  return *s.library;
}

void usePresets(content::PresetLibrary library) {
  State& s = state();
  s.library = std::move(library);
  // Without this, names would go on giving materials and meshes of the old library. Objects
  // already placed keep the ones they hold.
  s.materials.clear();
  s.meshes.clear();
}

platform::MaterialRef material(const std::string& name) {
  if (find(presets().materials, name)) return makeMaterial(name, 0);
  if (auto builtIn = platform::Materials::find(name)) return builtIn;
  throw ContentError(presets().materialsFile + ": no material preset or built-in material named \"" + name + "\"");
}

platform::MeshRef modelMesh(const std::string& name) {
  State& s = state();
  // Unlike materials, meshes are not checked against a registry and last until the library is
  // replaced.
  if (const auto* made = find(s.meshes, name)) return *made;
  const content::ModelPreset& m = model(name);
  auto mesh = std::make_shared<platform::Mesh>(name);
  for (const auto& part : m.parts) {
    const bool turned = part.rotation != std::array<float, 3>{0, 0, 0};
    // The material index counts through the model's own material list, in the order modelMaterials
    // returns it.
    mesh->add(shape(part.shape), vec(part.position), vec(part.scale), part.materialIndex,
              turned ? engine::quatFromEuler(vec(part.rotation)) : engine::Quat(1, 0, 0, 0));
  }
  s.meshes.emplace(name, mesh);
  return mesh;
}

std::vector<platform::MaterialRef> modelMaterials(const std::string& name) {
  const content::ModelPreset& m = model(name);
  std::vector<platform::MaterialRef> out;
  for (size_t i = 0; i < m.materials.size(); ++i) {
    const std::string& slot = m.materials[i];
    // The same test as in material(), made here first so that the error points to the model and
    // its slot.
    if (!find(presets().materials, slot) && !platform::Materials::find(slot))
      throw ContentError(presets().modelsFile + ": " + name + ".materials[" + std::to_string(i) +
                         "]: names no material preset or built-in material (\"" + slot + "\")");
    out.push_back(material(slot));
  }
  return out;
}

engine::GameObject& placeModel(const std::string& name, engine::Transform* parent, engine::Vec3 position,
                               float yawDegrees, const std::string& objectName) {
  // Mesh and materials are fetched before the object is created, so a faulty preset throws without
  // leaving an empty object in the scene.
  platform::MeshRef mesh = modelMesh(name);
  std::vector<platform::MaterialRef> materials = modelMaterials(name);
  engine::GameObject& go = engine::GameObject::create(objectName.empty() ? name : objectName, parent);
  go.transform().setLocalPosition(position);
  go.transform().setLocalEulerAngles({0, yawDegrees, 0});
  auto& r = go.addComponent<platform::MeshRenderer>();
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(materials));
  return go;
}

platform::ParticleSystem& addParticles(engine::GameObject& object, const std::string& name) {
  const auto chain = particleChain(name); // a broken effect fails before the object changes
  auto& ps = object.addComponent<platform::ParticleSystem>();
  applyChain(ps, chain);
  return ps;
}

void applyParticles(platform::ParticleSystem& system, const std::string& name) {
  // Settings that no preset in the chain gives keep the values the system already had, including
  // those from an effect applied earlier.
  applyChain(system, particleChain(name));
}

} // namespace prefabs
