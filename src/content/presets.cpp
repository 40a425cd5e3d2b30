/*
 * Loads the three preset files into one library of maps keyed by preset name. Each kind has a
 * field table, and the readPresets template applies the table to every member of a file's top
 * object. Models get a second pass, which turns the material name of each part into an index the
 * renderer's slots can use. Bases are kept as names and not merged here, so a loaded preset holds
 * just what its file states.
 */
#include "content/presets.h"

#include <algorithm>

namespace content {

// The order must match PartShape, because the code converts both ways by position: readShape casts
// an index to the enum, and the writer in partFields indexes this list with the enum. "wedge" is 5
// in both.
const std::vector<std::string>& partShapeNames() {
  static const std::vector<std::string> names = {"box",   "cylinder", "sphere", "capsule",
                                                 "plane", "wedge",    "arrow",  "quad"};
  return names;
}

namespace {

// The members are std::optional, so a setting left out differs from one given as zero: an emission
// of 0 is a stated value, while a missing one leaves the choice to the base or the engine's
// default.
const RecordFields<MaterialPreset>& materialFields() {
  using M = MaterialPreset;
  static const RecordFields<M> t = RecordFields<M>("material")
                                       .optional("base", &M::base)
                                       .optional("color", &M::color)
                                       .optional("transparent", &M::transparent)
                                       .optional("stripes", &M::stripes, {0.0, 1000.0})
                                       .optional("emission", &M::emission, {0.0, 1.0})
                                       .optional("smoothness", &M::smoothness, {0.0, 1.0})
                                       .optional("textureOffset", &M::textureOffset)
                                       .optional("textureScale", &M::textureScale)
                                       .optional("shader", &M::shader);
  return t;
}

void readShape(const Field& f, ModelPart& p) {
  const std::string name = f.asString();
  const auto& names = partShapeNames();
  const auto it = std::find(names.begin(), names.end(), name);
  // The shapes in this message are written out by hand, so a new shape has to be added here as
  // well as to partShapeNames.
  if (it == names.end())
    f.fail("is not a shape (\"" + name + "\"; one of box, cylinder, sphere, capsule, plane, wedge, arrow, quad)");
  p.shape = static_cast<PartShape>(it - names.begin());
}

// Only the shape is required. materialIndex has no entry because it is derived:
// resolvePartMaterials sets it once the whole model is read.
const RecordFields<ModelPart>& partFields() {
  using P = ModelPart;
  static const RecordFields<P> t =
      RecordFields<P>("model part")
          .optional("name", &P::name)
          .field("shape", true, readShape,
                 [](const P& p, nlohmann::json& out) { out["shape"] = partShapeNames()[static_cast<size_t>(p.shape)]; })
          .optional("position", &P::position)
          .optional("rotation", &P::rotation)
          .optional("scale", &P::scale)
          .optional("material", &P::material);
  return t;
}

const RecordFields<ModelPreset>& modelFields() {
  static const RecordFields<ModelPreset> t = RecordFields<ModelPreset>("model")
                                                 .required("materials", &ModelPreset::materials)
                                                 .required("parts", &ModelPreset::parts, partFields(), 1)
                                                 .check([](const Field& f, const ModelPreset& m) {
                                                   // resolvePartMaterials calls front() on this list,
                                                   // which is undefined on an empty vector, so this
                                                   // check must stay ahead of that step.
                                                   if (m.materials.empty())
                                                     f.failAt("materials", "must name at least one material");
                                                 });
  return t;
}

// Duration and lifetime start at 0.01, so neither can be zero, while an emission rate or size of 0
// is allowed. startSpeed and gravity have no range here. As with materials, an absent setting
// stays unset and is not filled with a default.
const RecordFields<ParticlePreset>& particleFields() {
  using P = ParticlePreset;
  static const RecordFields<P> t = RecordFields<P>("particle effect")
                                       .optional("base", &P::base)
                                       .optional("duration", &P::duration, {0.01, 3600.0})
                                       .optional("loop", &P::loop)
                                       .optional("playOnAwake", &P::playOnAwake)
                                       .optional("emissionRate", &P::emissionRate, {0.0, 10000.0})
                                       .optional("startLifetime", &P::startLifetime, {0.01, 3600.0})
                                       .optional("startSpeed", &P::startSpeed)
                                       .optional("spreadAngle", &P::spreadAngle, {0.0, 180.0})
                                       .optional("startSize", &P::startSize, {0.0, 1000.0})
                                       .optional("endSize", &P::endSize, {0.0, 1000.0})
                                       .optional("startColor", &P::startColor)
                                       .optional("endColor", &P::endColor)
                                       .optional("gravity", &P::gravity)
                                       .optional("maxParticles", &P::maxParticles, {1, 100000});
  return t;
}

// Every member of the file's top object is one preset, named by its key.
template <class P>
std::map<std::string, P> readPresets(const std::string& path, const RecordFields<P>& table,
                                     void (*resolve)(const Field&, P&) = nullptr) {
  const nlohmann::json doc = readJsonFile(path);
  const Field top(doc, path, "");
  std::map<std::string, P> out;
  for (const std::string& name : top.keys()) {
    const Field f = top[name.c_str()];
    P preset = table.read(f);
    // Runs after the table has read and checked the preset, so the hook can rely on those checks.
    // It gets the same Field, which lets its errors carry the preset's path. Only models pass a
    // hook.
    if (resolve) resolve(f, preset);
    out.emplace(name, std::move(preset));
  }
  return out;
}

// Each part's material becomes its slot among the model's materials.
void resolvePartMaterials(const Field& f, ModelPreset& m) {
  for (size_t i = 0; i < m.parts.size(); ++i) {
    ModelPart& part = m.parts[i];
    // Writes the first material's name into the part, so after loading the name is filled in and
    // agrees with the index, which becomes 0.
    if (part.material.empty()) part.material = m.materials.front();
    const auto it = std::find(m.materials.begin(), m.materials.end(), part.material);
    if (it == m.materials.end())
      f["parts"].at(i).failAt("material", "is not one of the model's materials (\"" + part.material + "\")");
    // With materials "paint" and "glass", a part made of "glass" gets 1. If a name is listed
    // twice, the search stops at the first, so parts use that slot. The index holds only while the
    // order of the materials is unchanged.
    part.materialIndex = static_cast<int>(it - m.materials.begin());
  }
}

} // namespace

// Each file is read on its own, and no names are compared between them: a model's materials are
// not looked up in lib.materials here. A fault in one file throws, so no partly filled library is
// returned.
PresetLibrary loadPresets(const std::string& folder) {
  PresetLibrary lib;
  lib.materialsFile = folder + "/materials.json";
  lib.modelsFile = folder + "/models.json";
  lib.particlesFile = folder + "/particles.json";
  lib.materials = readPresets(lib.materialsFile, materialFields());
  lib.models = readPresets(lib.modelsFile, modelFields(), resolvePartMaterials);
  lib.particles = readPresets(lib.particlesFile, particleFields());
  return lib;
}

} // namespace content
