#pragma once
// The real garage scene for one test: an in-memory store, every scene of the game registered,
// a 1280x720 null presentation so widgets take clicks and keys, and helpers to open the
// garage for a vehicle with some cash.

#include <string>

#include "core/mts.h"
#include "core/pref_keys.h"
#include "garage/customization_categories.h"
#include "garage/customizations_manager.h"
#include "garage/garage_catalog.h"
#include "platform/presentation/input_mapper.h"
#include "support/gameplay_fixture.h"

namespace garage_test {

using garage::Category;

class GarageFixture : public testing_support::GameplayPointerFixture {
protected:
  ~GarageFixture() override { platform::detail::inputMapper().reset(); }

  // Opens scene 5 for that vehicle and runs its first frames.
  CustomizationsManager& openGarage(int vehicle, int cash = 0) {
    store.setInt(PrefKeys::kSelectedVehicle, vehicle);
    store.setInt(PrefKeys::kCash, cash);
    engine::SceneManager::loadScene(MTS::CUSTOMIZATION_INDEX);
    frames(2);
    return manager();
  }
  CustomizationsManager& manager() { return *CustomizationsManager::instance; }
  CustomizationsGetter& shown() { return *manager().currentVehicleCustomisations; }
  int activeScene() const { return engine::SceneManager::activeScene().buildIndex; }

  // The item button of a category (named by its choice suffix and number).
  platform::Button& itemButton(Category c, int id) {
    const std::string name = std::string(garage::choiceSuffix(c)) + std::to_string(id);
    // The buttons of a closed portion are inactive: look for them from the panel.
    engine::Transform* t = engine::GameObject::find("Garage/Panel")->transform().findDeep(name);
    EXPECT_NE(t, nullptr) << name;
    return *t->gameObject().getComponent<platform::Button>();
  }
  // Opens the category's portion and clicks one of its items.
  void pick(Category c, int id) {
    manager().OpenPortion(garage::index(c));
    frames(1);
    itemButton(c, id).click();
  }
  bool lockShown(Category c, int id) {
    const auto& overlays = manager().locks(c);
    return overlays[static_cast<std::size_t>(id - 1)]->activeSelf();
  }
  bool greenText(Category c) { return manager().currentText(c)->color == manager().ownedColour; }
  bool redText(Category c) { return manager().currentText(c)->color == manager().unpaidColour; }
  std::string currentText(Category c) { return manager().currentText(c)->text; }

  // One press and release of a key, as from the window.
  void tap(engine::KeyCode k) {
    platform::detail::inputMapper().key(k, true);
    frames(1);
    platform::detail::inputMapper().key(k, false);
    frames(1);
  }
};

// The choice operation of a category, as its buttons call it.
inline void choose(CustomizationsManager& m, Category c, int id) {
  switch (c) {
  case Category::BodyColour: m.PaintBodyColour(id); break;
  case Category::Rims: m.SetRim(id); break;
  case Category::GlassColour: m.PaintWindowColour(id); break;
  case Category::RimsColour: m.PaintRims(id); break;
  case Category::CaliperColour: m.PaintCalipers(id); break;
  case Category::Spoiler: m.SetSpoiler(id); break;
  case Category::Plate: m.SetPlate(id); break;
  }
}

} // namespace garage_test
