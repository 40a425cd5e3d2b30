#include "scenes/gameplay_route.h"

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "driving/camera_prop_copy.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "route/arrow_look_at.h"
#include "route/career_arrow_system.h"
#include "route/destination_view_target.h"
#include "route/distance_calculator.h"
#include "route/minimap_follow.h"
#include "route/stop_player.h"
#include "scenes/prefabs/feedback_registry.h"
#include "scenes/prefabs/route_panels.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

ArrowLookAt& buildArrow() {
  GameObject& arrow = GameObject::create("GuidanceArrow");
  auto& look = arrow.addComponent<ArrowLookAt>();
  GameObject& body = GameObject::create("ArrowMesh", &arrow.transform());
  auto mesh = std::make_shared<platform::Mesh>("GuidanceArrow");
  // Thin and see-through, so from the chase camera the gate ahead shows through and around it.
  mesh->add(platform::PrimitiveShape::Arrow, {0, 0, 0}, {1.6f, 0.12f, 2.4f}, 0);
  auto mat = platform::Materials::create("GuidanceArrow", {1.0f, 0.78f, 0.1f, 0.55f}, true);
  mat->emission = 0.6f;
  auto& r = body.addComponent<platform::MeshRenderer>();
  r.setMesh(mesh);
  r.setMaterials({mat});
  look.mesh = body;
  return look;
}

// The guidance arrow is drawn by a second camera over the finished picture, so buildings and
// trucks between the chase view and the arrow never hide the way on. That camera rides on the
// screen camera and copies its lens each frame (speed and nitrous widen the view, the
// driver's seat brings the near clip in).
void drawArrowOnTop(GameObject& arrowMesh, GameControllerScript& gc) {
  if (!gc.mainCamera) return;
  constexpr int kRouteOverlayLayer = 16;
  engine::LayerMask::define(kRouteOverlayLayer, "RouteOverlay");
  arrowMesh.setLayer(kRouteOverlayLayer);
  engine::Camera& screen = *gc.mainCamera;
  screen.cullingMask &= ~engine::LayerMask::bit(kRouteOverlayLayer);
  if (auto* lens = gc.cameraObj ? gc.cameraObj->getComponent<engine::Camera>() : nullptr)
    lens->cullingMask &= ~engine::LayerMask::bit(kRouteOverlayLayer);
  GameObject& overlay = GameObject::create("RouteOverlayCamera", &screen.transform());
  auto& cam = overlay.addComponent<engine::Camera>();
  cam.depth = screen.depth + 1;
  cam.clearDepthOnly = true;
  cam.cullingMask = engine::LayerMask::bit(kRouteOverlayLayer);
  cam.drawsLensFlares = false;
  // The glowing arrow needs no shadows: the vertex-lit path spares this camera a shadow pass.
  cam.renderingPath = engine::RenderingPath::VertexLit;
  auto& copy = overlay.addComponent<CameraPropCopy>();
  copy.toCopy = screen;
  copy.thisCam = cam;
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

} // namespace

void buildGameplayRoute(GameControllerScript& gc, LevelController& levelController, LevelManager& manager,
                        const Destinations& dest) {
  GameObject& route = GameObject::create("Route");
  gc.stopPlayer = route.addComponent<StopPlayer>();
  auto& distance = route.addComponent<DistanceCalculator>();
  buildDistanceLabel(distance);
  buildFeedbackRegistry(route);

  auto& arrows = route.addComponent<CareerArrowSystem>();
  arrows.controllerScript = gc;
  arrows.arrow = buildArrow();
  drawArrowOnTop(*arrows.arrow->mesh, gc);
  arrows.rendererArrow = buildRouteLine(gc);
  arrows.positionOfArrow = {0, 9.0f, 0}; // above the chase camera's view of the gates ahead
  arrows.positionOfMinimap = {0, 90, 0};
  if (GameObject* mini = GameObject::find("MinimapCamera")) {
    arrows.minimapCamera = *mini;
    // The arrow system places the minimap camera over the bus from now on.
    if (auto* follow = mini->getComponent<MinimapFollow>()) follow->setEnabled(false);
  }
  // The listener registers in its enable step, which runs after the scene is built.
  arrows.listener.Event_ = gc.onCarInstantiated;

  addDestinationArrivals(dest, gc, levelController, manager, arrows);
  // In career levels the route opens the career destination after its last checkpoint, unless
  // the level ends in the hold area (see HiddenUntilRouteEnds).
  manager.finalDestination = dest.newCareerDestination;
  arrows.finalDest = dest.newCareerDestination;
  route.addComponent<DestinationViewTarget>().setup = levelController;
  buildResultsPanel(gc);
}

} // namespace scenes
