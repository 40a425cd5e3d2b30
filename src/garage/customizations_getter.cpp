/*
 * Carries a vehicle's stored garage choices onto its model. On awake the missing defaults are
 * written; on start each category's choice is read back and sent through apply, which checks the
 * number against the model's lists before it touches a renderer, material or object. The garage
 * calls the same apply to preview an item, so nothing here writes a choice other than the
 * defaults.
 */
#include "garage/customizations_getter.h"

#include <algorithm>

#include "platform/preference_store.h"

using garage::Category;

namespace garage {

// Fills gaps and leaves existing keys alone, so it can run on each creation of the model without
// undoing the player's choices. Vehicle 2 gets rims 6 and spoiler 6, and that spoiler is element 5
// of the list.
void writeDefaults(int v) {
  auto& store = platform::PreferenceStore::instance();
  auto setIfAbsent = [&store](const std::string& key, int value) {
    if (!store.hasKey(key)) store.setInt(key, value);
  };
  for (Category c : kCategories) {
    int value = 0;
    if (c == Category::Rims) value = v * 3;
    if (c == Category::Spoiler) value = v + 4;
    setIfAbsent(choiceKey(v, c), value);
  }
  if (!store.hasKey(plateTextKey(v))) store.setString(plateTextKey(v), PrefKeys::kPlateTextDefault);
}

} // namespace garage

namespace {

template <class T>
bool inRange(const std::vector<T>& list, int id) {
  return id >= 0 && id < static_cast<int>(list.size());
}

void logOutOfRange(int vehicle, Category c, int id) {
  engine::Log::error("Vehicle " + std::to_string(vehicle) + ": " + std::string(garage::choiceSuffix(c)) + " item " +
                     std::to_string(id) + " does not exist; the model keeps its look");
}

// Does not check id: the caller must have tested it against the same colour list.
void paint(const platform::MaterialRef& m, const std::vector<platform::Color>& colours, int id) {
  if (m) m->color = colours[static_cast<std::size_t>(id)];
}

} // namespace

engine::GameObject& CustomizationsGetter::model() const {
  engine::Transform* parent = transform().parent();
  return parent ? parent->gameObject() : gameObject();
}

void CustomizationsGetter::awake() {
  garage::writeDefaults(vehicleID);
  // Read after writeDefaults, so a vehicle seen for the first time gets its default spoiler here
  // and not 0.
  spoilerID = garage::storedChoice(vehicleID, Category::Spoiler);
}

void CustomizationsGetter::start() { applyStoredChoices(); }

void CustomizationsGetter::applyStoredChoices() {
  for (Category c : garage::kCategories) apply(c, garage::storedChoice(vehicleID, c));
  showPlateText(platform::PreferenceStore::instance().getString(garage::plateTextKey(vehicleID)));
}

void CustomizationsGetter::apply(Category c, int id) {
  const std::vector<platform::Color>* colours = nullptr;
  platform::MaterialRef material;
  switch (c) {
  case Category::BodyColour: colours = &bodyColours, material = bodyMaterial; break;
  case Category::GlassColour: colours = &glassColours, material = glassMaterial; break;
  case Category::RimsColour: colours = &rimsColours, material = rimMaterial; break;
  case Category::CaliperColour: colours = &caliperColours, material = caliperMaterial; break;
  case Category::Rims: applyRims(id); return;
  case Category::Spoiler: applySpoiler(id); return;
  case Category::Plate: applyPlate(id); return;
  }
  // The three cases without a colour list have returned by now, so colours is set when it is
  // dereferenced.
  if (!inRange(*colours, id)) return logOutOfRange(vehicleID, c, id);
  paint(material, *colours, id);
}

void CustomizationsGetter::applyRims(int id) {
  // Both sides are checked before a mesh is changed, so a number found in one list alone cannot
  // leave the car with unmatched rims.
  if (!inRange(rimLMeshes, id) || !inRange(rimRMeshes, id)) return logOutOfRange(vehicleID, Category::Rims, id);
  const auto& left = rimLMeshes[static_cast<std::size_t>(id)];
  const auto& right = rimRMeshes[static_cast<std::size_t>(id)];
  for (auto* r : {rimFLRenderer.get(), rimRLRenderer.get()})
    if (r) r->setMesh(left);
  for (auto* r : {rimFRRenderer.get(), rimRRRenderer.get()})
    if (r) r->setMesh(right);
  for (const auto& r : extraLeftRim)
    if (r) r->setMesh(left);
  for (const auto& r : extraRightRim)
    if (r) r->setMesh(right);
}

void CustomizationsGetter::applySpoiler(int id) {
  // 0 is no spoiler; n shows element n - 1.
  if (id < 0 || id > static_cast<int>(spoilers.size())) return logOutOfRange(vehicleID, Category::Spoiler, id);
  // Hiding them all first means the previous spoiler need not be known, and item 0 is done after
  // this loop.
  for (const auto& s : spoilers)
    if (s) s->setActive(false);
  if (id > 0)
    if (const auto& s = spoilers[static_cast<std::size_t>(id - 1)]) s->setActive(true);
}

void CustomizationsGetter::applyPlate(int id) {
  if (!inRange(plateMaterials, id)) return logOutOfRange(vehicleID, Category::Plate, id);
  const auto& m = plateMaterials[static_cast<std::size_t>(id)];
  for (auto* r : {frontPlate.get(), backPlate.get()})
    if (r) r->setMaterial(m);
  // The lettering list may be shorter than the designs: the plate then still changes and the text
  // keeps its colour.
  if (inRange(plateTextColours, id))
    for (auto* t : {plateTextFront.get(), plateTextBack.get()})
      if (t) t->color = plateTextColours[static_cast<std::size_t>(id)];
}

void CustomizationsGetter::showPlateText(const std::string& text) {
  showPlateText(plateTextFront.get(), text);
  showPlateText(plateTextBack.get(), text);
}

void CustomizationsGetter::showPlateText(platform::WorldText* plate, const std::string& text) const {
  if (!plate) return;
  plate->text = text;
  // A letter is about 0.6 of its height wide: long texts get smaller letters to stay on the plate.
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  // UTF-8 continuation bytes were left out of the count, so an accented letter counts once. The
  // minimum of 1 keeps an empty text from dividing by zero.
  const auto letters = static_cast<float>(std::max<std::ptrdiff_t>(1, characters));
  // With a width of 0.5 and a size of 0.11, 7 letters would allow 0.119 and stay at 0.11, while 20
  // letters shrink to 0.5 / 12, about 0.042.
  plate->characterSize = std::min(plateTextSize, plateTextWidth / (0.6f * letters));
}
