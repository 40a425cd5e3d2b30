#include "scenes/prefabs/fuel_panels.h"

#include <memory>

#include "core/action_table.h"
#include "core/event_components.h"
#include "driving/fill_tank_controller.h"
#include "driving/refuel_canvas.h"
#include "platform/tween.h"
#include "scenes/prefabs/fuel_truck.h"
#include "scenes/prefabs/ui_actions.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Ref;
namespace a = engine::actions;

// Litres per second at the pump: a nearly empty tank fills in about twenty seconds.
constexpr float kPumpLitresPerSecond = 2.0f;
constexpr float kPulseSeconds = 0.4f;

// The points line pulses while fuel runs in.
void pointsPulse(platform::Text& points, FuelBarController& fuel) {
  auto& tw = points.gameObject().addComponent<platform::AuthoredTween>();
  tw.id = "RefillPoints";
  tw.recipe = [](platform::AuthoredTween& self) {
    return platform::Tweener::scale(self.transform(), engine::Vec3(1.08f), kPulseSeconds)
        .setLoops(-1, platform::LoopType::Yoyo)
        .setEase(platform::Ease::InOutSine);
  };
  fuel.dtOfPointsText = tw;
}

// A panel's keys work while it shows and the game plays (a pause dialogue has its own keys).
std::function<bool()> whileShown(Ref<GameObject> panel, Ref<GameControllerScript> gc) {
  return [panel, gc] {
    return panel && panel->activeInHierarchy() && gc && gc->currentState == GameControllerScript::GameState::isGamePlay;
  };
}

void bindMenu(const UiLayout& ui, FuelBarController& fuel, GameControllerScript& gc) {
  Ref<FuelBarController> f(fuel);
  GameObject& menu = ui.object("RefillMenu");
  fuel.refillMenu = menu;
  fuel.ltrText = ui.get<platform::Text>("RefillMenu/Litres");
  fuel.pointsText = ui.get<platform::Text>("RefillMenu/Price");
  auto& points = ui.get<platform::Text>("RefillMenu/Points");
  fuel.points = points;
  pointsPulse(points, fuel);
  fuel.StartRefillButton = ui.object("RefillMenu/StartRefill");
  fuel.StopRefillButton = ui.object("RefillMenu/StopRefill");
  Ref<GameObject> menuRef(menu);
  fuel.onMenuShowingEvent.addListener([menuRef] {
    if (menuRef) menuRef->setActive(true);
  });
  fuel.onMenuHidingEvent.addListener([menuRef] {
    if (menuRef) menuRef->setActive(false);
  });
  // F starts and stops the pump; Submit drives on.
  auto table = std::make_shared<ActionTable>();
  table->name = "RefillMenu";
  table->live = whileShown(menuRef, Ref<GameControllerScript>(gc));
  // One key for both buttons: a table runs every action whose key went down, so two actions
  // on F would start and stop the pump in one frame.
  table->add({"StartRefill", "RefillMenu/StartRefill", {ActionShortcut::keyboard(engine::KeyCode::F)}, {}, [f] {
                if (!f) return;
                if (f->fillFuelNow)
                  f->stopRefillingByButton();
                else
                  f->startRefillingByButton();
              }});
  table->add({"StopRefill", "RefillMenu/StopRefill", {}, {}, call(f, &FuelBarController::stopRefillingByButton)});
  table->add({"Continue",
              "RefillMenu/Continue",
              {ActionShortcut::input(a::kSubmit)},
              {},
              call(f, &FuelBarController::continueDrive)});
  bindActions(ui, table, gc);
}

void bindEmptyTankPanel(const UiLayout& ui, FuelBarController& fuel, GameControllerScript& gc) {
  Ref<FuelBarController> f(fuel);
  GameObject& panel = ui.object("EmergencyFuelRefillCanvas");
  fuel.EmergencyFuelRefillCanvas = panel;
  ui.get<platform::Text>("EmergencyFuelRefillCanvas/Charge")
      .setText("Service charge: " + std::to_string(fuel.serviceCharge) + " pts");
  auto table = std::make_shared<ActionTable>();
  table->name = "EmptyTank";
  table->live = whileShown(Ref<GameObject>(panel), Ref<GameControllerScript>(gc));
  table->add({"CallTruck",
              "EmergencyFuelRefillCanvas/CallTruck",
              {ActionShortcut::input(a::kSubmit)},
              {},
              call(f, &FuelBarController::deductServiceChargesAndShowCutScene)});
  bindActions(ui, table, gc);
}

// The hold-to-fill panel serves every hold-to-fill task of the scene.
void bindRefuelCanvas(const UiLayout& ui) {
  GameObject& panel = ui.object("RefuelCanvas");
  auto& canvas = panel.addComponent<RefuelCanvas>();
  canvas.controllerCanvas = panel;
  canvas.refuelProgressBar = ui.get<platform::Image>("RefuelCanvas/Track/Progress");
  canvas.refuelButton = ui.object("RefuelCanvas/Hold").addComponent<EventTriggButton>();
  canvas.holdKey = engine::KeyCode::F; // the pump's key in the refuelling menu too
  // Built once, while the scene is made: the tasks are already placed.
  for (FillTankController* task : engine::findObjectsOfType<FillTankController>(true))
    if (!task->controllerCanvas) task->controllerCanvas = canvas;
}

} // namespace

FuelBarController& buildFuelPanels(GameControllerScript& gc) {
  // The controller keeps running while the HUD is hidden (an empty tank hides it).
  GameObject& holder = GameObject::create("FuelBar", &gc.transform());
  auto& fuel = holder.addComponent<FuelBarController>();
  fuel.fuelIncrementer = kPumpLitresPerSecond;

  if (gc.hudPanel) {
    const UiLayout gauge = UiLayout::build("ui/gameplay_fuel_gauge.json", gc.hudPanel->transform());
    fuel.fuelBar = gauge.get<platform::Image>("FuelGauge/Track/Fill");
    fuel.fuelBar1 = gauge.get<platform::Image>("FuelGauge/Icon");
  }
  const UiLayout ui = UiLayout::build("ui/gameplay_fuel.json");
  bindMenu(ui, fuel, gc);
  bindEmptyTankPanel(ui, fuel, gc);
  bindRefuelCanvas(ui);
  buildFuelTruckCutscene(fuel, ui.get<platform::Image>("CutsceneFade"), ui.get<platform::Text>("CutsceneCaption"));
  return fuel;
}

} // namespace scenes
