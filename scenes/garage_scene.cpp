/*
 * Builds the garage screen in one pass: the room sized for the longest vehicle, a customizable
 * model per vehicle, one camera per portion, and the panels, tabs, item buttons and plate
 * keyboard. A single controller holds the references and receives the clicks; the code here only
 * fills its fields and attaches listeners. The chosen vehicle's index picks the title, the camera
 * framing and the body colours on the buttons. Parallel tables indexed by portion number drive the
 * tab and item wiring, so their order is shared state. The controller object stays inactive until
 * the end, and the models, cameras and layout must be in place before it is switched on.
 */
#include "scenes/garage_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/pref_keys.h"
#include "garage/customizations_manager.h"
#include "garage/garage_catalog.h"
#include "platform/audio.h"
#include "platform/preference_store.h"
#include "platform/ui.h"
#include "scenes/prefabs/garage_model.h"
#include "scenes/prefabs/garage_room.h"
#include "scenes/prefabs/player_vehicle.h"
#include "scenes/prefabs/ui_actions.h"
#include "scenes/prefabs/ui_layout.h"
#include "scenes/prefabs/vehicle_models.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using garage::Category;

namespace {

// Height the models stand at. The cameras add it to their own heights, so changing it moves both
// together.
constexpr float kTurntableTop = 0.12f;
constexpr float kCell = 62;    // item buttons: 56 and a gap
constexpr float kKeyCell = 42; // plate keys: 38 and a gap

// Indexed by portion number together with garage::kCategories and the three tables in
// buildGarageScene; reorder one and all must follow. The names are also layout paths under
// "Panel/" and "Tabs/".
const char* const kPortions[] = {"BodyPaint",    "Rims",    "WindowPaint", "RimsPaint",
                                 "CaliperPaint", "Spoiler", "NumberPlate"};

// The part a camera frames sits this far left of the screen's middle (a part of half the
// screen's width), clear of the item panel on the right.
constexpr float kFrameLeft = 0.36f;
// The sideways shift is worked out for this screen shape; on another shape the part lands at a
// different fraction of the width.
constexpr float kAspect = 16.0f / 9.0f;

// A camera of one portion, looking from `from` at `at`, off until its portion opens.
engine::Ref<GameObject> portionCamera(const std::string& name, Vec3 from, Vec3 at, float fov) {
  GameObject& go = GameObject::create(name);
  go.setTag("MainCamera");
  go.transform().setPosition(from);
  // This first aim is needed before right() can be read below, because the shift runs along the
  // camera's own right axis.
  go.transform().lookAt(at);
  // Turn right a little, so the part shows left of the middle.
  const float distance = glm::length(at - from);
  // Half the view's width at the part's distance, times the wanted fraction. With fov 50 and
  // distance 10: 10 * tan(25°) = 4.66 half height, * 16/9 = 8.29 half width, * 0.36 = 2.98 to the
  // right.
  const float across = distance * std::tan(fov * 0.5f * engine::kDeg2Rad) * kAspect * kFrameLeft;
  go.transform().lookAt(at + go.transform().right() * across);
  auto& c = go.addComponent<engine::Camera>();
  c.fieldOfView = fov;
  c.nearClipPlane = 0.1f;
  c.backgroundColor = {0.1f, 0.11f, 0.13f, 1};
  go.setActive(false);
  return engine::Ref<GameObject>(go);
}

// The six cameras, framed on the vehicle being edited.
void buildCameras(CustomizationsManager& m, const engine::VehicleDefinition& d) {
  const float y = kTurntableTop, len = d.length, h = d.height, r = d.wheelRadius;
  // Left is negative x and the front is positive z, so this is the centre of the front left wheel,
  // one radius above the turntable.
  const Vec3 frontLeftWheel{-d.track / 2, y + r, d.wheelbase / 2};
  // The larger offsets scale with the vehicle so a long one still fits. A length of 12 and height
  // of 3 put the camera at (-7.44, 5.22, 14.4), aimed at (0, 1.32, 0).
  m.bodyPaintCam = portionCamera("BodyPaintCam", {-len * 0.62f, y + h * 1.7f, len * 1.2f}, {0, y + h * 0.4f, 0}, 50);
  m.rimsCam = portionCamera("RimsCam", frontLeftWheel + Vec3(-4.0f, 0.45f, 1.4f), frontLeftWheel, 40);
  m.windowCam = portionCamera("WindowCam", {-4.8f, y + h * 0.85f, len / 2 + 6.0f}, {0, y + h * 0.62f, len * 0.2f}, 48);
  m.CaliperColorCam = portionCamera("CaliperColorCam", frontLeftWheel + Vec3(-2.2f, 0.2f, 0.7f),
                                    frontLeftWheel + Vec3(0, -0.05f, 0), 36);
  m.spoilerCam =
      portionCamera("SpoilerCam", {-len * 0.4f, y + h + 3.6f, -len / 2 - 6.5f}, {0, y + h, -len / 2 + 1.0f}, 46);
  // A point just behind the rear end, slightly above the ground clearance; the camera sits 2.3
  // further back and looks forward at it.
  const Vec3 rearPlate{0, y + d.groundClearance + 0.18f, -len / 2 - 0.19f};
  m.numberPlateCam =
      portionCamera("NumberPlateCam", rearPlate + Vec3(-0.6f, 0.6f, -2.3f), rearPlate + Vec3(0, 0.22f, 0), 40);
}

// Item buttons laid out in rows over a grid object, left to right from its top-left corner.
std::vector<GameObject*> itemGrid(const UiLayout& l, const char* templateName, GameObject& grid, int count,
                                  float cell) {
  const engine::TemplateRef item = l.templateOf(templateName);
  const float width = platform::RectTransform::of(grid).sizeDelta.x;
  // Whole cells that fit, for example 400 / 62 gives 6. At least one column is kept, since the
  // loop divides by this number.
  const int columns = std::max(1, static_cast<int>(width / cell));
  std::vector<GameObject*> out;
  for (int i = 0; i < count; ++i) {
    GameObject& b = engine::instantiate(*item, &grid.transform());
    auto& rt = platform::RectTransform::of(b);
    // Anchored to the grid's top left corner, so rows further down need a negative y.
    rt.anchorMin = rt.anchorMax = {0, 1};
    // The half cell puts the position at the cell's centre. With 6 columns of 62, button 7 is in
    // column 1 of row 1, at (93, -93).
    rt.anchoredPosition = {cell * (static_cast<float>(i % columns) + 0.5f),
                           -cell * (static_cast<float>(i / columns) + 0.5f)};
    out.push_back(&b);
  }
  return out;
}

} // namespace

void buildGarageScene() {
  const content::VehicleList& list = selectableVehicleList();
  const int vehicles = static_cast<int>(list.vehicles.size());
  // A stored index outside the list falls back to the nearest end: 9 with four vehicles becomes 3.
  // The list must hold at least one vehicle, or the upper bound drops below the lower one.
  const int selected =
      std::clamp(platform::PreferenceStore::instance().getInt(PrefKeys::kSelectedVehicle), 0, vehicles - 1);
  std::vector<engine::VehicleDefinition> defs;
  float longest = 0;
  for (const content::VehicleEntry& e : list.vehicles) {
    defs.push_back(vehicleDefinitionOf(e));
    longest = std::max(longest, defs.back().length);
  }
  garage_parts::buildGarageRoom(longest);

  // Kept apart from the portion cameras, which all start inactive, so hearing does not depend on
  // which of them is on.
  GameObject& listener = GameObject::create("GarageListener");
  listener.addComponent<platform::AudioListener>();

  // The controller's object waits inactive until everything is wired, so its creation step
  // sees the models and the screen.
  GameObject& managerObject = GameObject::create("CustomizationsManager");
  managerObject.setActive(false);
  auto& m = managerObject.addComponent<CustomizationsManager>();
  // Listeners keep this reference instead of a plain pointer, so they can test that the controller
  // still exists before using it.
  engine::Ref<CustomizationsManager> ref(m);
  // Each vehicle gets a model on the same spot, in list order, because `selected` also indexes
  // vehiclesCustomizations further down.
  for (int i = 0; i < vehicles; ++i) {
    const content::VehicleEntry& e = list.vehicles[static_cast<std::size_t>(i)];
    const platform::Color paint{e.paint.r, e.paint.g, e.paint.b, e.paint.a};
    GameObject& model = vehicle_models::placeModel(defs[static_cast<std::size_t>(i)], paint, {0, kTurntableTop, 0}, 0);
    m.vehiclesCustomizations.emplace_back(
        garage_parts::addCustomizations(model, defs[static_cast<std::size_t>(i)], i, paint));
  }
  // Framed once from the selected vehicle's measurements; a different vehicle would need the
  // cameras built again.
  buildCameras(m, defs[static_cast<std::size_t>(selected)]);

  const UiLayout l = UiLayout::build("ui/garage.json");
  l.get<platform::Text>("TitleBand/Title").text = list.vehicles[static_cast<std::size_t>(selected)].name;
  m.ownedColour = l.color("owned");
  m.unpaidColour = l.color("unpaid");
  m.cashText = l.get<platform::Text>("CashBand/Cash");
  m.priceText = l.get<platform::Text>("PriceBand/Price");
  m.BuyButton = l.get<platform::Button>("Buy");
  m.saveAndLeaveButton = l.object("SaveAndLeave");
  l.get<platform::Button>("Buy").onClick.addListener(call(ref, &CustomizationsManager::BuyCustomizations));
  l.get<platform::Button>("SaveAndLeave").onClick.addListener(call(ref, &CustomizationsManager::SaveSettingsAndLeave));
  l.get<platform::Button>("Leave").onClick.addListener(call(ref, &CustomizationsManager::Leave));

  engine::Ref<GameObject>* portions[] = {&m.bodyPaintPortion,  &m.rimsPortion,         &m.windowPaintPortion,
                                         &m.rimsPaintPortion,  &m.caliperPaintPortion, &m.spoilerPortion,
                                         &m.numberPlatePortion};
  engine::Ref<GameObject>* highlights[] = {&m.bodyPaintImage,  &m.rimsPortionImage,  &m.windowPaintImage,
                                           &m.rimsPaintImage,  &m.caliperPaintImage, &m.spoilerImage,
                                           &m.numberPlateImage};
  // The action an item click runs, one per portion in the order of kPortions; each receives the
  // item's id.
  void (CustomizationsManager::*choices[])(int) = {
      &CustomizationsManager::PaintBodyColour,   &CustomizationsManager::SetRim,
      &CustomizationsManager::PaintWindowColour, &CustomizationsManager::PaintRims,
      &CustomizationsManager::PaintCalipers,     &CustomizationsManager::SetSpoiler,
      &CustomizationsManager::SetPlate};
  const garage::GarageCatalog& catalog = garage::garageCatalog();
  // Body colours are read from the selected vehicle's own list, while the other colours come from
  // the shared catalogue.
  const CustomizationsGetter& shown = *m.vehiclesCustomizations[static_cast<std::size_t>(selected)];
  for (int p = 0; p < garage::kCategoryCount; ++p) {
    const std::string portion = std::string("Panel/") + kPortions[p];
    const std::string tab = std::string("Tabs/") + kPortions[p];
    *portions[p] = l.object(portion);
    *highlights[p] = l.object(tab + "/Highlight");
    // The tab hands over its table position, so reordering the tables also changes the number
    // OpenPortion receives.
    l.get<platform::Button>(tab).onClick.addListener(call(ref, &CustomizationsManager::OpenPortion, p));
    const Category c = garage::kCategories[static_cast<std::size_t>(p)];
    m.currentText(c) = l.get<platform::Text>(portion + "/Current");
    // One more than the lockable items, because item 0 is free and has no lock to open.
    const int count = garage::lockableItems(c) + 1;
    std::vector<GameObject*> buttons = itemGrid(l, "Item", l.object(portion + "/Grid"), count, kCell);
    // Item 0 adds no overlay, so entry n here belongs to item n + 1.
    auto& overlays = m.locks(c);
    for (int id = 0; id < count; ++id) {
      GameObject& b = *buttons[static_cast<std::size_t>(id)];
      b.setName(std::string(garage::choiceSuffix(c)) + std::to_string(id));
      b.getComponent<platform::Button>()->onClick.addListener(call(ref, choices[p], id));
      GameObject& lock = l.partObject(b, "Lock");
      if (id == 0)
        lock.setActive(false); // item 0 is free
      else
        overlays.emplace_back(lock);
      // What the button shows: the colour itself, or the item's number.
      auto& swatch = l.part<platform::Image>(b, "Swatch");
      auto& number = l.part<platform::Text>(b, "Number");
      const std::size_t i = static_cast<std::size_t>(id);
      switch (c) {
      case Category::BodyColour:
        swatch.color = shown.bodyColours[i];
        m.PaintButtons.emplace_back(swatch);
        break;
      // Alpha is forced to 1 on the button's copy only, so the swatch is opaque whatever alpha the
      // catalogue colour has.
      case Category::GlassColour: swatch.color = catalog.glassColours[i], swatch.color.w = 1; break;
      case Category::RimsColour: swatch.color = catalog.rimsColours[i]; break;
      case Category::CaliperColour: swatch.color = catalog.caliperColours[i]; break;
      case Category::Plate:
        swatch.color = catalog.plates[i].background;
        number.color = catalog.plates[i].text;
        number.text = std::to_string(id + 1);
        break;
      case Category::Rims:
      case Category::Spoiler:
        swatch.color = {0.3f, 0.34f, 0.42f, 1};
        // Labels count from one while ids count from zero: rim 0 shows "1". Spoiler 0 shows "-",
        // and spoiler 1 still shows "2".
        number.text = id == 0 && c == Category::Spoiler ? "-" : std::to_string(id + 1);
        break;
      }
    }
  }
  // PaintButtons is filled only by the body colour pass above, so this must follow the loop and
  // needs at least two body colours.
  m.firstBodyPaintButton = m.PaintButtons[0];
  m.secondBodyPaintButton = m.PaintButtons[1];

  // The plate text: typed straight onto the plate and stored as typed; the on-screen keys type
  // into it too, so a controller or a touch reaches every character.
  auto& field = l.get<platform::InputField>("Panel/NumberPlate/PlateText");
  m.numberPlateTextField = field;
  engine::Ref<platform::InputField> fieldRef(field);
  // The handler ignores the new text it is given and passes the whole field on, after checking
  // that both objects still exist.
  field.onValueChanged.addListener([ref, fieldRef](const std::string&) {
    if (ref && fieldRef) ref->SetPlateText(*fieldRef);
  });
  field.alwaysShowCaret = true;
  // The 39 characters take keys 0 to 38; the three special keys follow as 39 to 41. Adding a
  // character here shifts them along without further changes.
  const std::string keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-. ";
  const char* const special[] = {"<", ">", "DEL"};
  const int keyCount = static_cast<int>(keys.size()) + 3;
  std::vector<GameObject*> keyButtons = itemGrid(l, "Key", l.object("Panel/NumberPlate/Keys"), keyCount, kKeyCell);
  for (int k = 0; k < keyCount; ++k) {
    GameObject& b = *keyButtons[static_cast<std::size_t>(k)];
    auto& label = l.part<platform::Text>(b, "Label");
    auto& click = b.getComponent<platform::Button>()->onClick;
    if (k < static_cast<int>(keys.size())) {
      // Captured by value in the listener, since this string ends with the loop pass while the
      // click comes later.
      const std::string ch(1, keys[static_cast<std::size_t>(k)]);
      // A space would leave the key looking blank, so it is drawn as "_"; the click still types a
      // real space.
      label.text = ch == " " ? "_" : ch;
      b.setName("Key" + std::string(ch == " " ? "Space" : ch));
      click.addListener([fieldRef, ch] {
        if (fieldRef) fieldRef->typeText(ch);
      });
      continue;
    }
    // Position within the special keys: with 39 characters, key 39 gives 0 for "<" and key 41
    // gives 2 for "DEL".
    const int s = k - static_cast<int>(keys.size());
    label.text = special[s];
    b.setName(s == 0 ? "KeyLeft" : s == 1 ? "KeyRight" : "KeyBackspace");
    click.addListener([fieldRef, s] {
      if (!fieldRef) return;
      if (s == 0) fieldRef->moveCaret(-1);
      if (s == 1) fieldRef->moveCaret(1);
      if (s == 2) fieldRef->backspace();
    });
  }

  // Every control takes the keyboard and controller focus.
  l.canvas().navigable = true;
  managerObject.setActive(true);
}

} // namespace scenes
