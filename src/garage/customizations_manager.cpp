/*
 * Runs the editing session for the selected vehicle, holding the picked items in memory until they
 * are saved. awake chooses the vehicle, shows its model and prepares the locks; start then loads
 * the stored choices into the current items that choose later changes. Each pick is previewed
 * through CustomizationsGetter, and an unowned one adds to price and sets its category's unpaid
 * flag. update hides the save button while a flag is set, BuyCustomizations marks the picks as
 * owned, and SaveSettingsAndLeave stores them as the vehicle's look.
 */
#include "garage/customizations_manager.h"

#include <string>

#include "core/mts.h"
#include "platform/preference_store.h"
#include "services/ppm_ad_caller.h"

using garage::Category;

namespace {

platform::PreferenceStore& store() { return platform::PreferenceStore::instance(); }

void show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

void setText(const engine::Ref<platform::Text>& t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}

} // namespace

// Maps a category to its own field and returns a reference, so callers loop over categories and
// write straight through it. Plate leaves the switch for the final return, which gives a result on
// all paths. The three lookups below follow the same pattern.
int& CustomizationsManager::currentItem(Category c) {
  switch (c) {
  case Category::BodyColour: return currentBodyPaint;
  case Category::Rims: return currentRim;
  case Category::GlassColour: return currentWindowPaint;
  case Category::RimsColour: return currentRimsPaint;
  case Category::CaliperColour: return currentCaliper;
  case Category::Spoiler: return currentSpoiler;
  case Category::Plate: break;
  }
  return currentPlate;
}

// A set flag means this category's item is already counted in price. Flag and price must change
// together, as choose and BuyCustomizations do.
bool& CustomizationsManager::unpaid(Category c) {
  switch (c) {
  case Category::BodyColour: return unpaidBPSelected;
  case Category::Rims: return unpaidRimSelected;
  case Category::GlassColour: return unpaidWPSelected;
  case Category::RimsColour: return unpaidRPSelected;
  case Category::CaliperColour: return unpaidCPSelected;
  case Category::Spoiler: return unpaidSpoilerSelected;
  case Category::Plate: break;
  }
  return unpaidNPSelected;
}

engine::Ref<platform::Text>& CustomizationsManager::currentText(Category c) {
  switch (c) {
  case Category::BodyColour: return currentBPText;
  case Category::Rims: return currentRimText;
  case Category::GlassColour: return currentWPText;
  case Category::RimsColour: return currentRPText;
  case Category::CaliperColour: return currentCPText;
  case Category::Spoiler: return currentSpoilerText;
  case Category::Plate: break;
  }
  return currentNPText;
}

std::vector<engine::Ref<engine::GameObject>>& CustomizationsManager::locks(Category c) {
  switch (c) {
  case Category::BodyColour: return bodyPaintLocks;
  case Category::Rims: return rimsLocks;
  case Category::GlassColour: return windowPaintLocks;
  case Category::RimsColour: return rimsPaintLocks;
  case Category::CaliperColour: return caliperPaintLocks;
  case Category::Spoiler: return spoilerLocks;
  case Category::Plate: break;
  }
  return numberPlateLocks;
}

void CustomizationsManager::awake() {
  instance = this;
  currentVehicle = store().getInt(PrefKeys::kSelectedVehicle);
  if (currentVehicle < 0 || currentVehicle >= static_cast<int>(vehiclesCustomizations.size())) {
    // A stored vehicle the garage does not hold: edit the first one rather than nothing.
    engine::Log::error("Garage: no vehicle " + std::to_string(currentVehicle) + "; showing vehicle 0");
    currentVehicle = 0;
  }
  if (!vehiclesCustomizations.empty())
    currentVehicleCustomisations = vehiclesCustomizations[static_cast<std::size_t>(currentVehicle)];
  PPMAdCaller::ShowHideSmartBanner(false);
  PPMAdCaller::ShowHideMREC(false);
  PPMAdCaller::ShowHideBanner(false);
  // All models are hidden before the chosen one is shown, so the scene may start with any of them
  // active.
  for (const auto& v : vehiclesCustomizations)
    if (v) v->model().setActive(false);
  if (currentVehicleCustomisations) currentVehicleCustomisations->model().setActive(true);
  // The lock keys come first because the overlays are drawn from them.
  createLockKeysOnce();
  showLockOverlays();
}

void CustomizationsManager::createLockKeysOnce() {
  if (store().hasKey(PrefKeys::kLocksPrefsSet)) return;
  for (int v = 0; v < static_cast<int>(vehiclesCustomizations.size()); ++v)
    for (Category c : garage::kCategories)
      for (int n = 1; n <= garage::lockableItems(c); ++n) {
        const std::string key = garage::lockKey(v, c, n);
        // A key that already exists is kept, so an item owned before this first run is not locked
        // again.
        if (!store().hasKey(key)) store().setInt(key, 0);
      }
  store().setInt(PrefKeys::kLocksPrefsSet, 1);
}

void CustomizationsManager::showLockOverlays() {
  for (Category c : garage::kCategories) {
    auto& overlays = locks(c);
    // Starts from all locked and then uncovers what this vehicle owns, so overlays beyond the
    // lockable items stay visible.
    for (const auto& o : overlays) show(o, true);
    // The smaller of the two counts keeps the index inside the overlay list; item 1 uses element
    // 0.
    const int n = std::min(garage::lockableItems(c), static_cast<int>(overlays.size()));
    for (int item = 1; item <= n; ++item)
      if (store().getInt(garage::lockKey(currentVehicle, c, item)) == 1)
        show(overlays[static_cast<std::size_t>(item - 1)], false);
  }
}

void CustomizationsManager::start() {
  OpenPortion(0);
  for (Category c : garage::kCategories) {
    currentItem(c) = garage::storedChoice(currentVehicle, c);
    setText(currentText(c), std::to_string(currentItem(c) + 1));
    colourText(c, true);
  }
  if (numberPlateTextField) numberPlateTextField->setText(store().getString(garage::plateTextKey(currentVehicle)));
  if (CustomizationsGetter* g = currentVehicleCustomisations.get()) {
    const auto& colours = g->bodyColours;
    // Buttons beyond the end of the model's colour list turn white.
    auto colour = [&colours](std::size_t i) { return i < colours.size() ? colours[i] : platform::colors::white; };
    if (firstBodyPaintButton) firstBodyPaintButton->color = colour(0);
    if (secondBodyPaintButton) secondBodyPaintButton->color = colour(1);
    for (std::size_t i = 0; i < PaintButtons.size(); ++i)
      if (PaintButtons[i]) PaintButtons[i]->color = colour(i);
  }
  // Repeats so that the smart banner is put back, and the other two formats hidden, if something
  // else changes them during the session.
  invokeRepeating("BannerCheck", 2.0f, 2.0f, [this] { bannerCheck(); });
}

void CustomizationsManager::bannerCheck() {
  engine::Log::info("BannerCheck");
  PPMAdCaller::ShowHideMREC(false);
  PPMAdCaller::ShowHideBanner(false);
  PPMAdCaller::ShowHideSmartBanner(true);
}

void CustomizationsManager::update() {
  // The back key (Escape, a controller's B) ends editing the plate text, else leaves unsaved.
  if (engine::Input::getButtonDown(engine::actions::kCancel)) {
    // The press is used up by the text field, so leaving takes a second one.
    if (platform::InputField* editing = platform::EventSystem::focused())
      editing->deactivate();
    else
      return Leave();
  }
  bool anyUnpaid = false;
  for (Category c : garage::kCategories) anyUnpaid = anyUnpaid || unpaid(c);
  // The button should be active exactly when nothing is unpaid; equal values mean it is in the
  // wrong state, so setActive runs on a change and not each frame.
  if (saveAndLeaveButton && saveAndLeaveButton->activeSelf() == anyUnpaid) saveAndLeaveButton->setActive(!anyUnpaid);
  const int cash = store().getInt(PrefKeys::kCash);
  // The label is rewritten when the amount changes, and also while it is empty, in case the cash
  // happens to equal the initial shownCash_.
  if (cash != shownCash_ || (cashText && cashText->text.empty())) {
    shownCash_ = cash;
    setText(cashText, std::to_string(cash));
  }
}

void CustomizationsManager::onDestroy() {
  // Cleared only while it still points here, so a newer manager that has registered itself is not
  // wiped out.
  if (instance.get() == this) instance = nullptr;
}

// The three arrays follow the category order, so p is a category's number. rimsCam serves both
// rims and rim colour (1 and 3), so everything must be hidden before anything is shown: in a
// single loop, opening 1 would have its camera switched off again at 3.
void CustomizationsManager::OpenPortion(int p) {
  const engine::Ref<engine::GameObject> portions[] = {bodyPaintPortion,  rimsPortion,         windowPaintPortion,
                                                      rimsPaintPortion,  caliperPaintPortion, spoilerPortion,
                                                      numberPlatePortion};
  const engine::Ref<engine::GameObject> images[] = {bodyPaintImage,  rimsPortionImage,  windowPaintImage,
                                                    rimsPaintImage,  caliperPaintImage, spoilerImage,
                                                    numberPlateImage};
  const engine::Ref<engine::GameObject> cams[] = {bodyPaintCam,    rimsCam,    windowCam,     rimsCam,
                                                  CaliperColorCam, spoilerCam, numberPlateCam};
  for (int i = 0; i < garage::kCategoryCount; ++i)
    show(portions[i], false), show(images[i], false), show(cams[i], false);
  // A number outside the range closes all portions and opens none.
  if (p < 0 || p >= garage::kCategoryCount) return;
  show(portions[p], true);
  show(images[p], true);
  show(cams[p], true);
}

void CustomizationsManager::colourText(Category c, bool owned) {
  if (platform::Text* t = currentText(c).get()) t->color = owned ? ownedColour : unpaidColour;
}

void CustomizationsManager::showPrice() { setText(priceText, std::to_string(price)); }

// Charges at most one item per category. From a price of 0, picking locked rim 2 gives 500,
// switching to locked rim 3 leaves 500 because the flag is already set, and going back to an owned
// rim or to 0 takes the 500 off again.
void CustomizationsManager::choose(Category c, int id) {
  currentItem(c) = id;
  // The model shows the item before it is paid for; the choice itself is not stored here.
  if (CustomizationsGetter* g = currentVehicleCustomisations.get()) g->apply(c, id);
  setText(currentText(c), std::to_string(id));
  bool& flag = unpaid(c);
  if (id >= 1 && !garage::owns(currentVehicle, c, id)) {
    colourText(c, false);
    if (!flag) {
      price += garage::kItemPrice;
      showPrice();
      flag = true;
    }
    if (BuyButton) BuyButton->interactable = true;
    return;
  }
  colourText(c, true);
  if (flag) {
    price -= garage::kItemPrice;
    showPrice();
    flag = false;
  }
}

void CustomizationsManager::SetPlateText(platform::InputField& textWidget) {
  // Kept exactly as typed: the text is data, never read as anything else.
  const std::string text = textWidget.text();
  // Stored at once, unlike the item choices, which wait for SaveSettingsAndLeave.
  store().setString(garage::plateTextKey(currentVehicle), text);
  // Read back so that the field and the plates show what the store holds.
  const std::string stored = store().getString(garage::plateTextKey(currentVehicle));
  if (numberPlateTextField) numberPlateTextField->setText(stored);
  // Both plates follow at once, so the front and the back never disagree in the garage.
  if (CustomizationsGetter* g = currentVehicleCustomisations.get()) g->showPlateText(stored);
}

void CustomizationsManager::BuyCustomizations() {
  const int cash = store().getInt(PrefKeys::kCash);
  // The purchase is all or nothing: with too little cash no lock, price or flag changes.
  if (cash < price) return;
  for (Category c : garage::kCategories) {
    const int item = currentItem(c);
    // Item 0 is free and has no lock key.
    if (item < 1) continue;
    // Needs no look at the unpaid flag, since an item already owned just has its 1 written again.
    store().setInt(garage::lockKey(currentVehicle, c, item), 1);
    auto& overlays = locks(c);
    // An item without an overlay is still bought; there is just nothing to hide.
    if (item <= static_cast<int>(overlays.size())) show(overlays[static_cast<std::size_t>(item - 1)], false);
  }
  store().setInt(PrefKeys::kCash, cash - price);
  price = 0;
  showPrice();
  if (BuyButton) BuyButton->interactable = false;
  for (Category c : garage::kCategories) {
    colourText(c, true);
    // Must go with the reset of price. A flag left set would make the next owned pick subtract 500
    // from 0 and show -500.
    unpaid(c) = false;
  }
}

void CustomizationsManager::SaveSettingsAndLeave() {
  // Expects that nothing is unpaid, which update upholds by hiding the button; ownership is not
  // checked here.
  for (Category c : garage::kCategories) store().setInt(garage::choiceKey(currentVehicle, c), currentItem(c));
  engine::SceneManager::loadScene(MTS::MAINMENU_INDEX);
}

// The picked items live in memory, so loading the menu drops them, while bought locks and the
// plate text are already stored.
void CustomizationsManager::Leave() { engine::SceneManager::loadScene(MTS::MAINMENU_INDEX); }
