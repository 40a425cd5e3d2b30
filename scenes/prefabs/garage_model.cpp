/*
 * Equips a vehicle model with the parts and colours a garage can switch between, and gathers them
 * in one component on a child object. The model's existing materials are read first, because the
 * glass, rims, calipers and spoilers are all derived from them. Rim meshes and plate materials are
 * built once in function-level statics and reused by later models, while glass, rim and caliper
 * materials are made anew for each call so that a colour change stays on one vehicle.
 */
#include "scenes/prefabs/garage_model.h"

#include <map>
#include <utility>

#include "garage/caliper_hold.h"
#include "scenes/prefabs/garage_rims.h"
#include "scenes/prefabs/garage_spoilers.h"
#include "scenes/prefabs/presets.h"
#include "scenes/prefabs/vehicle_models.h"

namespace scenes::garage_parts {

namespace vm = vehicle_models;
using platform::MaterialRef;
using platform::MeshRenderer;

namespace {

// Both lists follow the catalogue's rim order, so one index picks the same design for either side.
struct RimSet {
  std::vector<platform::MeshRef> left, right;
};

// The rims of one wheel size, made once and shared by every model with that size.
const RimSet& rimsFor(float radius, float width) {
  static std::map<std::pair<int, int>, RimSet> made;
  // Sizes are compared as whole thousandths, since raw floats make unreliable keys: radii 0.5 and
  // 0.5004 both give 500 and share the meshes built for whichever came first.
  const std::pair<int, int> key{static_cast<int>(radius * 1000), static_cast<int>(width * 1000)};
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  RimSet set;
  for (const garage::RimDesign& d : garage::garageCatalog().rims) {
    set.left.push_back(rimMesh(d, radius, width, false));
    set.right.push_back(rimMesh(d, radius, width, true));
  }
  // Map entries keep their address when others are added, so references handed out earlier stay
  // valid.
  return made.emplace(key, std::move(set)).first->second;
}

// The plate designs as materials, shared by every model (a choice swaps them, never edits).
const std::vector<MaterialRef>& plateMaterials() {
  static const std::vector<MaterialRef> made = [] {
    std::vector<MaterialRef> out;
    const MaterialRef base = prefabs::material("NumberPlate");
    int n = 0;
    for (const garage::PlateDesign& p : garage::garageCatalog().plates) {
      MaterialRef m = base->clone("PlateDesign" + std::to_string(n++));
      m->color = p.background;
      m->stripes = p.stripes;
      out.push_back(std::move(m));
    }
    return out;
  }();
  return made;
}

// Swaps one shared material for another in every renderer of the model.
void replaceMaterial(const std::vector<MeshRenderer*>& renderers, const MaterialRef& from, const MaterialRef& to) {
  for (MeshRenderer* r : renderers) {
    // Works on a copy of the list and writes it back only if a slot held the very same material
    // object; an equal-looking but separate material is left alone.
    std::vector<MaterialRef> mats = r->materials();
    bool changed = false;
    for (auto& m : mats)
      if (m == from) m = to, changed = true;
    if (changed) r->setMaterials(std::move(mats));
  }
}

// Creates a child object under the parent with one renderer, and returns a reference to that
// renderer so callers can reach the object too.
engine::Ref<MeshRenderer> part(engine::Transform& parent, const char* name, platform::MeshRef mesh,
                               std::vector<MaterialRef> mats) {
  engine::GameObject& go = engine::GameObject::create(name, &parent);
  auto& r = go.addComponent<MeshRenderer>();
  r.setMesh(std::move(mesh));
  r.setMaterials(std::move(mats));
  return engine::Ref<MeshRenderer>(r);
}

} // namespace

CustomizationsGetter& addCustomizations(engine::GameObject& root, const engine::VehicleDefinition& def, int vehicleID,
                                        platform::Color factoryPaint) {
  const garage::GarageCatalog& catalog = garage::garageCatalog();
  const std::vector<MeshRenderer*> renderers = root.getComponentsInChildren<MeshRenderer>(true);
  // The body's slots: the paint is already this model's own; glass gets its own copy.
  std::vector<MaterialRef> mats;
  // The first renderer with enough slots to index Trim stands for the body; smaller ones, with too
  // few materials, are passed over.
  for (MeshRenderer* r : renderers)
    if (r->materials().size() > vm::Trim) {
      mats = r->materials();
      break;
    }
  if (mats.empty()) mats = vm::materials(factoryPaint);
  // The copy must replace the shared glass in the renderers and in the local list, because the
  // spoilers built below take their materials from that list.
  const MaterialRef glass = mats[vm::Glass]->clone("Glass" + std::to_string(vehicleID));
  replaceMaterial(renderers, mats[vm::Glass], glass);
  mats[vm::Glass] = glass;
  // Cloned but not swapped into the body, so recolouring the rims leaves the body's chrome as it
  // was.
  const MaterialRef rim = mats[vm::Chrome]->clone("Rim" + std::to_string(vehicleID));
  rim->smoothness = 0.8f;
  const MaterialRef caliper = std::make_shared<platform::Material>("Caliper" + std::to_string(vehicleID));
  const MaterialRef dark = mats[vm::Trim];

  // The getter's object stays inactive until its settings are in, so its creation sees them.
  engine::GameObject& holder = engine::GameObject::create("Customizations", &root.transform());
  holder.setActive(false);
  auto& g = holder.addComponent<CustomizationsGetter>();
  g.vehicleID = vehicleID;
  g.bodyMaterial = mats[vm::Paint];
  g.glassMaterial = glass;
  g.rimMaterial = rim;
  g.caliperMaterial = caliper;
  // Factory paint takes index 0, which shifts the catalogue by one: its first colour is
  // bodyColours[1].
  g.bodyColours.push_back(factoryPaint);
  g.bodyColours.insert(g.bodyColours.end(), catalog.bodyColours.begin(), catalog.bodyColours.end());
  g.glassColours = catalog.glassColours;
  g.rimsColours = catalog.rimsColours;
  g.caliperColours = catalog.caliperColours;

  const float tyreWidth = 0.38f;
  const RimSet& rims = rimsFor(def.wheelRadius, tyreWidth);
  g.rimLMeshes = rims.left;
  g.rimRMeshes = rims.right;
  const auto tyre = tyreMesh(def.wheelRadius, tyreWidth);
  // Holders and wheel names must stay in the same order, as one index pairs them. A wheel the
  // model lacks is skipped and its holder stays unset.
  engine::Ref<MeshRenderer>* holders[] = {&g.rimFLRenderer, &g.rimFRRenderer, &g.rimRLRenderer, &g.rimRRRenderer};
  const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    engine::Transform* w = root.transform().find(wheels[i]);
    if (!w) continue;
    // Character 6 is the side, character 5 the axle: "WheelRL" has R for rear at 5 and L at 6, so
    // it counts as left. The catalogue must hold at least one rim, since the first is fitted here.
    const bool right = wheels[i][6] == 'R';
    if (auto* r = w->gameObject().getComponent<MeshRenderer>()) r->setMesh(tyre);
    *holders[i] = part(*w, "Rim", right ? rims.right.front() : rims.left.front(), {rim, dark});
    engine::Ref<MeshRenderer> c = part(*w, "Caliper", caliperMesh(def.wheelRadius, tyreWidth, right), {caliper, dark});
    c->gameObject().addComponent<CaliperHold>().vehicle = root;
  }

  // Every spoiler is built up front and hidden, in catalogue order. They share the body's
  // materials, so a repaint shows on them as well.
  for (std::size_t i = 0; i < catalog.spoilers.size(); ++i) {
    engine::Ref<MeshRenderer> s = part(root.transform(), "Spoiler", spoilerMesh(catalog.spoilers[i], def), mats);
    s->gameObject().setActive(false);
    g.spoilers.emplace_back(s->gameObject());
  }

  g.plateMaterials = plateMaterials();
  // Text colours run parallel to the plate materials, both in catalogue order.
  for (const garage::PlateDesign& p : catalog.plates) g.plateTextColours.push_back(p.text);
  // A model without the named plate, or a plate without a text child, leaves the matching
  // references unset.
  auto plate = [&root](const char* name, engine::Ref<MeshRenderer>& r, engine::Ref<platform::WorldText>& text) {
    engine::Transform* t = root.transform().find(name);
    if (!t) return;
    r = t->gameObject().getComponent<MeshRenderer>();
    if (engine::Transform* label = t->find("PlateText")) text = label->gameObject().getComponent<platform::WorldText>();
  };
  plate("FrontPlate", g.frontPlate, g.plateTextFront);
  plate("RearPlate", g.backPlate, g.plateTextBack);
  holder.setActive(true);
  return g;
}

} // namespace scenes::garage_parts
