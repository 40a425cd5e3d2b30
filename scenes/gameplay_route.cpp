#include "scenes/gameplay_route.h"

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "driving/car_speed_fine_checker.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "route/arrow_look_at.h"
#include "route/career_arrow_system.h"
#include "route/distance_calculator.h"
#include "route/level_clear_controller.h"
#include "route/stop_player.h"
#include "scenes/gameplay_helpers.h"
#include "scenes/prefabs/feedback_registry.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
namespace widgets = platform::widgets;

namespace {

ArrowLookAt& buildArrow() {
  GameObject& arrow = GameObject::create("GuidanceArrow");
  auto& look = arrow.addComponent<ArrowLookAt>();
  GameObject& body = GameObject::create("ArrowMesh", &arrow.transform());
  auto mesh = std::make_shared<platform::Mesh>("GuidanceArrow");
  mesh->add(platform::PrimitiveShape::Arrow, {0, 0, 0}, {2.2f, 0.5f, 3.2f}, 0);
  auto mat = platform::Materials::create("GuidanceArrow", {1.0f, 0.78f, 0.1f, 1});
  mat->emission = 0.6f;
  auto& r = body.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({mat});
  look.mesh = body;
  return look;
}

platform::LineRenderer& buildRouteLine(GameControllerScript& gc) {
  GameObject& line = GameObject::create("RouteLine");
  auto& l = line.addComponent<platform::LineRenderer>();
  l.width = 3.0f; // seen from the minimap camera high above
  l.color = {0.15f, 0.45f, 1.0f, 0.95f};
  // Drawn on the minimap only: the driving cameras leave its layer out.
  constexpr int kMinimapLayer = 9;
  engine::LayerMask::define(kMinimapLayer, "Minimap");
  line.setLayer(kMinimapLayer);
  engine::Camera* driving[] = {gc.mainCamera.get(),
                               gc.cameraObj ? gc.cameraObj->getComponent<engine::Camera>() : nullptr};
  for (engine::Camera* cam : driving)
    if (cam) cam->cullingMask &= ~engine::LayerMask::bit(kMinimapLayer);
  return l;
}

void buildDistanceLabel(DistanceCalculator& distance) {
  GameObject* hud = GameObject::find("HUD");
  if (!hud) return;
  platform::Image& back =
      widgets::panel(hud->transform(), "DistancePanel", {0, 1}, {16, -200}, {150, 40}, {0.06f, 0.08f, 0.12f, 0.74f});
  back.raycastTarget = false;
  distance.distanceText = widgets::text(back.transform(), "Distance", "0.00 km", {0.5f, 0.5f}, {0, 0}, {140, 36}, 24);
}

// The results rows in the margin beside the clear dialogue's card: a label, a value and the
// points of each row.
void buildResultsPanel(GameControllerScript& gc) {
  if (!gc.levelClearDialogue) return;
  platform::Image& panel = widgets::panel(gc.levelClearDialogue->transform(), "Results", {0, 0.5f}, {10, 0}, {360, 400},
                                          {0.1f, 0.12f, 0.17f, 0.96f});
  auto& results = panel.gameObject().addComponent<LevelClearController>();
  widgets::text(panel.transform(), "Title", "Results", {0.5f, 1}, {0, -12}, {340, 40}, 28).bold = true;
  float y = -64;
  auto row = [&](const char* label, engine::Ref<platform::Text>* value, engine::Ref<platform::Text>* pts) {
    auto& l = widgets::text(panel.transform(), std::string(label) + "Label", label, {0, 1}, {12, y}, {150, 34}, 20);
    l.alignment = platform::TextAnchor::MiddleLeft;
    if (value)
      *value = widgets::text(panel.transform(), std::string(label) + "Value", "", {0, 1}, {160, y}, {90, 34}, 20);
    *pts = widgets::text(panel.transform(), std::string(label) + "Points", "", {0, 1}, {252, y}, {100, 34}, 20);
    (*pts)->alignment = platform::TextAnchor::MiddleRight;
    y -= 46;
  };
  row("Time left", &results.myRemainingTimeText, &results.timePointsText);
  // Authored texts, kept when a level plays without its timer.
  results.myRemainingTimeText->setText("--");
  results.timePointsText->setText("no timer");
  row("Distance", &results.distanceCoveredText, &results.distancePointsText);
  results.satisfactionImage = widgets::panel(panel.transform(), "SatisfactionFace", {0, 1}, {190, y - 2}, {30, 30},
                                             platform::colors::white, "Circle");
  row("Passengers", nullptr, &results.satisfactionPoints);
  row("Fines", &results.noOfFinesText, &results.finePointsText);
  row("Level points", nullptr, &results.overallPointsText);
  row("Total", nullptr, &results.totalPointsText);
  row("Cash", nullptr, &results.cashText);
}

} // namespace

void buildGameplayRoute(GameControllerScript& gc, LevelController& levelController, LevelManager& manager,
                        const Destinations& dest) {
  GameObject& route = GameObject::create("Route");
  route.addComponent<CarSpeedFineChecker>();
  gc.stopPlayer = route.addComponent<StopPlayer>();
  auto& distance = route.addComponent<DistanceCalculator>();
  buildDistanceLabel(distance);
  buildFeedbackRegistry(route);

  auto& arrows = route.addComponent<CareerArrowSystem>();
  arrows.controllerScript = gc;
  arrows.arrow = buildArrow();
  arrows.rendererArrow = buildRouteLine(gc);
  arrows.positionOfArrow = {0, 6.5f, 0};
  arrows.positionOfMinimap = {0, 90, 0};
  if (GameObject* mini = GameObject::find("MinimapCamera")) {
    arrows.minimapCamera = *mini;
    // The arrow system places the minimap camera over the bus from now on.
    if (auto* follow = mini->getComponent<MinimapFollow>()) follow->setEnabled(false);
  }
  // The listener registers in its enable step, which runs after the scene is built.
  arrows.listener.Event_ = gc.onCarInstantiated;

  addDestinationArrivals(dest, gc, levelController, manager);
  // In career levels the route opens the career destination after its last checkpoint.
  manager.finalDestination = dest.newCareerDestination;
  arrows.finalDest = dest.newCareerDestination;
  buildResultsPanel(gc);
}

} // namespace scenes
