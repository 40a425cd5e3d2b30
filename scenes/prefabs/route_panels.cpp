#include "scenes/prefabs/route_panels.h"

#include "core/game_controller_script.h"
#include "driving/instructions_script.h"
#include "route/distance_calculator.h"
#include "route/level_clear_controller.h"
#include "route/level_complete_ui_manager.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

namespace {

// The rules judged this level, one row each, on the card beside the results.
void buildRuleVerdicts(const UiLayout& ui, GameControllerScript& gc) {
  auto& verdicts = ui.object("RuleVerdicts").addComponent<LevelCompleteUIManager>();
  verdicts.noVerdicts = ui.object("RuleVerdicts/None");
  engine::Ref<engine::Transform> rows(ui.object("RuleVerdicts/Rows").transform());
  const engine::TemplateRef row = ui.templateOf("RuleRow");
  // The layout outlives the scene build: the row maker keeps its own copy.
  verdicts.addRow = [ui, rows, row]() -> LevelCompleteUIManager::RowWidgets {
    if (!rows) return {};
    engine::GameObject& r = engine::instantiate(*row, rows.get());
    return {ui.part<platform::Image>(r, "Icon"), ui.part<platform::Text>(r, "Name"),
            ui.part<platform::Image>(r, "Mark")};
  };
  // The rules panel is built before the route, on the level flow's "TrafficRules" object.
  if (engine::Transform* rules = gc.transform().find("TrafficRules"))
    if (auto* panel = rules->gameObject().getComponent<InstructionsScript>()) verdicts.listen(panel->rulesEvent);
}

} // namespace

void buildDistanceLabel(DistanceCalculator& distance) {
  engine::GameObject* hud = engine::GameObject::find("HUD/HudPanel");
  if (!hud) return;
  const UiLayout ui = UiLayout::build("ui/gameplay_distance.json", hud->transform());
  distance.distanceText = ui.get<platform::Text>("DistancePanel/Distance");
}

void buildResultsPanel(GameControllerScript& gc) {
  if (!gc.levelClearDialogue) return;
  const UiLayout ui = UiLayout::build("ui/level_results.json", gc.levelClearDialogue->transform());
  auto& results = ui.object("Results").addComponent<LevelClearController>();
  auto text = [&ui](const char* row) { return engine::Ref<platform::Text>(ui.get<platform::Text>(row)); };
  // The time row's authored texts stay when a level plays without its timer.
  results.myRemainingTimeText = text("Results/TimeLeftValue");
  results.timePointsText = text("Results/TimeLeftPoints");
  results.distanceCoveredText = text("Results/DistanceValue");
  results.distancePointsText = text("Results/DistancePoints");
  results.satisfactionImage = ui.get<platform::Image>("Results/SatisfactionFace");
  results.satisfactionPoints = text("Results/PassengersPoints");
  results.noOfFinesText = text("Results/FinesValue");
  results.finePointsText = text("Results/FinesPoints");
  results.overallPointsText = text("Results/LevelPointsPoints");
  results.totalPointsText = text("Results/TotalPoints");
  results.cashText = text("Results/CashPoints");
  buildRuleVerdicts(ui, gc);
}

} // namespace scenes
