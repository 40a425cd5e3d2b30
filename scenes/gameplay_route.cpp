#include "scenes/gameplay_route.h"

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "core/progress_manager.h"
#include "driving/car_speed_fine_checker.h"
#include "platform/audio.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "route/arrow_look_at.h"
#include "route/career_arrow_system.h"
#include "route/checkpoint.h"
#include "route/distance_calculator.h"
#include "route/final_destination.h"
#include "route/minimap_follow.h"
#include "route/mm_all_feedbacks_manager.h"
#include "route/passenger_enter_exit_controller.h"
#include "route/stop_player.h"
#include "scenes/prefabs/route_panels.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

// The priority that makes the destination view the live camera (the chase view sits below it).
constexpr int kDestinationViewPriority = 20;

// On both career destinations. The level setup shows the one the level ends at when it places
// it; on the first frame that one becomes the end of the route (the destination the last
// checkpoint opens and the arrow points to) and is hidden again while the route still has
// checkpoints, so the route opens it after the last one.
class HiddenUntilRouteEnds : public engine::Behaviour {
public:
  engine::Ref<GameControllerScript> controller;
  engine::Ref<LevelManager> manager;
  engine::Ref<CareerArrowSystem> arrows;

protected:
  void start() override {
    const Level* level = controller ? controller->level.get() : nullptr;
    if (!level || level->currentModeType != ModeType::Career) return;
    if (manager) manager->finalDestination = gameObject();
    if (arrows) arrows->finalDest = gameObject();
    if (level->checkpointManager && !level->checkpointManager->CPArray.empty() &&
        level->checkpointManager->CPIndex == 0)
      gameObject().setActive(false);
  }
};

// The destination camera frames the older destination object in every level. Where the level
// setup leaves that object off (the levels that end at the career destination), it still goes
// to the level's destination point, so the destination view looks at the end of the route.
// Created after the level setup: its creation step runs once the level is chosen and before
// the setup places the cameras on the first frame.
class DestinationViewTarget : public engine::Behaviour {
public:
  engine::Ref<LevelController> setup;

protected:
  void awake() override {
    const Level* level = setup ? setup->selectedLevel.get() : nullptr;
    GameObject* older = setup ? setup->LevelCompleteObject.get() : nullptr;
    if (!level || !older || older->activeSelf() || !level->destinationPoint) return;
    older->transform().setPositionAndRotation(level->destinationPoint->position(), level->destinationPoint->rotation());
  }
};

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

void buildDestinations(GameObject& route, GameControllerScript& gc, LevelController& levelController,
                       LevelManager& manager, const Destinations& dest, CareerArrowSystem& arrows) {
  if (GameObject* career = dest.newCareerDestination.get()) {
    auto& arrival = career->addComponent<NewCareerFinalDestination>();
    arrival.levelManager = levelController;
    GameObject& burst = GameObject::create("ArrivalParticles", &career->transform());
    burst.transform().setLocalPosition({0, 1, 0});
    auto& ps = burst.addComponent<platform::ParticleSystem>();
    ps.startColor = {1, 0.85f, 0.2f, 1};
    ps.endColor = {0.3f, 1, 0.4f, 0};
    ps.startSpeed = 6;
    ps.spreadAngle = 35;
    ps.gravity = {0, -4, 0};
    ps.emissionRate = 60;
    burst.setActive(false);
    arrival.particleEffect = burst;
    auto& sound = career->addComponent<platform::AudioSource>();
    sound.clip = platform::AudioClips::find("Success");
    arrival.celebrationSound = sound;
    engine::Ref<NewCareerFinalDestination> self = arrival;
    engine::Ref<platform::VirtualCamera> cam = levelController.destCamera;
    // The destination view takes over for the arrival and watches the bus glide in.
    arrival.OntriggerEvent.addListener([self, cam] {
      if (!self || !cam) return;
      self->setCamTarget(*cam);
      cam->priority = kDestinationViewPriority;
    });
  }
  if (GameObject* older = dest.finalDestination.get()) {
    auto& hold = older->addComponent<FinalDestination>();
    hold.MidPoint = older->transform();
    hold.levelManager = manager;
    hold.Cam = levelController.destCamera; // raised to the live camera once the vehicle is held
    hold.minimumDistance = 0.5f;
  }
  // Career levels end at the career destination unless they end in the hold area; the route
  // opens whichever the level setup placed.
  for (GameObject* end : {dest.newCareerDestination.get(), dest.finalDestination.get()}) {
    if (!end) continue;
    auto& hidden = end->addComponent<HiddenUntilRouteEnds>();
    hidden.controller = gc;
    hidden.manager = manager;
    hidden.arrows = arrows;
  }
  manager.finalDestination = dest.newCareerDestination;
  arrows.finalDest = dest.newCareerDestination;
  route.addComponent<DestinationViewTarget>().setup = levelController;
}

} // namespace

void buildGameplayRoute(GameControllerScript& gc, LevelController& levelController, LevelManager& manager,
                        const Destinations& dest) {
  GameObject& route = GameObject::create("Route");
  route.addComponent<CarSpeedFineChecker>();
  gc.stopPlayer = route.addComponent<StopPlayer>();
  auto& distance = route.addComponent<DistanceCalculator>();
  buildDistanceLabel(distance);
  {
    auto& feedbacks = route.addComponent<MMAllFeedBacksManager>();
    // Every feedback starts with a short haptic pulse, switched by the vibration setting.
    for (platform::FeedbackPlayer* p : feedbacks.players()) p->effects.push_back(platform::FeedbackEffect::haptic());
    feedbacks.updateVibrationStatus();
    auto& chime = route.addComponent<platform::AudioSource>();
    chime.clip = platform::AudioClips::find("Coin");
    engine::Ref<platform::AudioSource> c = chime;
    feedbacks.CheckPointFeedback.addListener([c] {
      if (c && ProgressManager::GetSound()) c->play();
    });
    // The passenger door effects are the bus's own (the bus is spawned later).
    feedbacks.enterParticleEffect.addListener([] {
      if (auto* seats = PassengerEnterExitController::instance.get()) seats->createEnterParticle();
    });
    feedbacks.exitParticleEffect.addListener([] {
      if (auto* seats = PassengerEnterExitController::instance.get()) seats->createExitParticle();
    });
  }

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

  buildDestinations(route, gc, levelController, manager, dest, arrows);
  buildResultsPanel(gc);
}

} // namespace scenes
