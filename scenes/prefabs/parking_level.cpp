/*
 * Assembles the parking side of a level in one call and wires its scripts to each other. The lots
 * come first, then the HUD from its JSON layout, then one host object carrying both the
 * ParkingLevelManager and the ParkingCameraSystem. The two spots arrive ready-made in Destinations
 * and get their behaviour here, sharing that manager and a single showcase camera. Last come the
 * ramp prompts, which need the volumes the lots produced and the HUD objects of the layout. Links
 * are set as the objects are built, so a helper must run after the things it refers to exist.
 */
#include "scenes/prefabs/parking_level.h"

#include <string>

#include "content/parking_lots.h"
#include "core/event_components.h"
#include "core/game_controller_script.h"
#include "core/level_manager.h"
#include "driving/instructions_script.h"
#include "driving/modification_camera_preview.h"
#include "modes/parking_camera_system.h"
#include "modes/parking_final_destination.h"
#include "modes/parking_level_manager.h"
#include "modes/parking_mode_controller.h"
#include "modes/parking_precision_final_destination.h"
#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "scenes/prefabs/destinations.h"
#include "scenes/prefabs/parking_lots.h"
#include "scenes/prefabs/presets.h"
#include "scenes/prefabs/ui_layout.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using platform::PrimitiveShape;

namespace {

// The simple spot completes when the body reaches the middle of the bay.
constexpr Vec3 kSimpleSpotVolume{1.2f, 3.0f, 1.2f};
// The precision spot's detectors: one near each end of the bay.
constexpr float kDetectorOffset = 2.5f;
constexpr int kShowcaseBelow = 5; // the showcase camera waits under every other view

// The last argument of add picks a material by its place in setMaterials: 0 is the red back, 1 the
// white sign. The plate's front face lies at z 0.04 and the sign spans 0.035 to 0.085, so it
// stands out of the plate instead of sharing its surface.
engine::TemplateRef hitMarkerTemplate() {
  return engine::makeTemplate("HitMarker", []() -> GameObject& {
    GameObject& g = GameObject::create("HitMarker");
    auto mesh = std::make_shared<platform::Mesh>("HitMarker");
    // A red plate with a white "!" on the side that turns to the camera (+Z).
    mesh->add(PrimitiveShape::Box, {0, 0, 0}, {1.5f, 1.5f, 0.08f}, 0);
    mesh->add(PrimitiveShape::Box, {0, 0.14f, 0.06f}, {0.26f, 0.8f, 0.05f}, 1);
    // The dot spans y -0.59 to -0.33 and the bar starts at -0.26, which leaves a gap of 0.07
    // between them.
    mesh->add(PrimitiveShape::Box, {0, -0.46f, 0.06f}, {0.26f, 0.26f, 0.05f}, 1);
    auto& r = g.addComponent<platform::MeshRenderer>();
    r.setMesh(mesh);
    auto back = platform::Materials::create("HitMarkerBack", {0.95f, 0.15f, 0.1f, 1});
    back->emission = 0.6f;
    r.setMaterials({back, platform::Materials::create("HitMarkerSign", {1, 1, 1, 1})});
    r.castShadows = false;
    return g;
  });
}

ModificationCameraPreview& buildShowcase() {
  GameObject& g = GameObject::create("ModificationCameraPreview");
  auto& preview = g.addComponent<ModificationCameraPreview>();
  GameObject& dolly = GameObject::create("ShowcaseDolly");
  preview.dollyPosition = dolly.transform();
  GameObject& cam = GameObject::create("ShowcaseCamera", &dolly.transform());
  // The camera hangs from the dolly, 5 up and 14 behind, so moving or turning the dolly carries
  // the view with it.
  cam.transform().setLocalPosition({0, 5, -14});
  auto& v = cam.addComponent<platform::VirtualCamera>();
  v.priority = kShowcaseBelow;
  v.farClipPlane = 1500;
  preview.virtualCamera = v;
  preview.offset = {0, 0.5f, 0};
  // Switches off the preview's own object. The dolly and its camera are not children of it, so
  // this call leaves them active, and the low priority is what keeps that camera in the
  // background.
  g.setActive(false);
  return preview;
}

GameObject& completeEffect(GameObject& spot) {
  GameObject& burst = GameObject::create("ParkedParticles", &spot.transform());
  burst.transform().setLocalPosition({0, 1, 0});
  prefabs::addParticles(burst, "ArrivalBurst");
  // Made switched off; the spot's script receives it as completeEffect.
  burst.setActive(false);
  return burst;
}

ParkingCameraSystem& buildTopDownCamera(GameObject& host, const UiLayout& ui) {
  auto& system = host.addComponent<ParkingCameraSystem>();
  // The size setting and the camera's target meet through the texture name, so the two strings
  // must stay the same.
  platform::RenderTextures::setSize("ParkingCamera", 256, 256);
  GameObject& camObject = GameObject::create("ParkingCamera");
  auto& cam = camObject.addComponent<engine::Camera>();
  cam.targetTexture = "ParkingCamera";
  cam.fieldOfView = 60;
  cam.farClipPlane = 60;
  cam.setEnabled(false);
  system.detectCamera = cam;
  GameObject& volume = GameObject::create("ParkingDetection");
  volume.addComponent<engine::BoxCollider>(Vec3(6, 3, 12)).setTrigger(true);
  system.detectionCollider = volume.addComponent<ParkingDetectionVolume>();
  system.positionOfCamera = {0, 16, 1};
  system.positionOfCollider = {0, 1.5f, 5};
  system.CanvasEntry = ui.object("ParkingCanvas/ParkingCameraFrame");
  return system;
}

// Returns the first lot with this level, or null if none has it. The pointer leads into `lots`, so
// it must not outlive that object.
const content::ParkingLot* lotOf(const content::ParkingLots& lots, int level) {
  for (const content::ParkingLot& l : lots.lots)
    if (l.level == level) return &l;
  return nullptr;
}

void addSimpleSpot(GameObject& spot, ParkingLevelManager& plm, LevelManager& manager,
                   ModificationCameraPreview& preview) {
  spot.setTag(ParkingDetectionVolume::kSpotTag);
  // A spot without a box just skips the resizing. With one, the centre sits at half the height, 3
  // / 2 = 1.5, so the volume reaches from the spot's origin up to 3.
  if (auto* box = spot.getComponent<engine::BoxCollider>()) {
    box->setSize(kSimpleSpotVolume);
    box->setCenter({0, kSimpleSpotVolume.y / 2, 0});
  }
  auto& s = spot.addComponent<ParkingFinalDestination>();
  s.levelManager = manager;
  s.parkingLevelManager = plm;
  s.cameraPreview = preview;
  s.completeEffect = completeEffect(spot);
  auto& sound = spot.addComponent<platform::AudioSource>();
  sound.clip = platform::AudioClips::find("Success");
  s.winSound = sound;
}

// Leaves the spot's own collider as it is and adds two trigger boxes as children instead.
// `reverseIn` sets the reverse check; the angle and speed checks are on in either case.
void addPrecisionSpot(GameObject& spot, ParkingLevelManager& plm, LevelManager& manager, GameControllerScript& gc,
                      ModificationCameraPreview& preview, ParkingCameraSystem& cameras, bool reverseIn) {
  spot.setTag(ParkingDetectionVolume::kSpotTag);
  auto& s = spot.addComponent<ParkingPrecisionFinalDestination>();
  s.levelManager = manager;
  s.parkingLevelManager = plm;
  s.parkingCameraSystem = cameras;
  s.cameraPreview = preview;
  s.completeEffect = completeEffect(spot);
  // Taken from the game controller, so its event has to be set before the level is built.
  s.stopPlayer = gc.stopPlayer;
  s.useAngleCheck = true;
  s.useSpeedCheck = true;
  s.useReverseCheck = reverseIn;
  s.onDoneParking = std::make_shared<GameEvent>("onDoneParking");
  auto marking = platform::Materials::create("DetectorMarking", {1.0f, 0.85f, 0.1f, 0.8f}, true);
  marking->emission = 0.4f;
  // Both lists grow in step, so allDetectors[i] and allDetectorsMeshes[i] belong to the same
  // detector: index 0 at z -2.5, index 1 at z 2.5. The two plates are given the same material.
  for (float z : {-kDetectorOffset, kDetectorOffset}) {
    GameObject& d = GameObject::create("Detector", &spot.transform());
    d.transform().setLocalPosition({0, 0, z});
    auto& c = d.addComponent<engine::BoxCollider>(Vec3(0.8f, 2.0f, 0.8f));
    c.setTrigger(true);
    c.setCenter({0, 1.0f, 0});
    s.allDetectors.emplace_back(&d.addComponent<OnPlayerTriggerEvent>());
    auto mesh = std::make_shared<platform::Mesh>("DetectorMarking");
    mesh->add(PrimitiveShape::Box, {0, 0.12f, 0}, {0.9f, 0.04f, 0.9f}, 0);
    s.allDetectorsMeshes.emplace_back(&d.addComponent<platform::MeshRenderer>(mesh, marking));
  }
}

// The ramp prompts of the multi-storey car park, and the rules panel's parking verdicts.
void addMultiStorey(GameControllerScript& gc, const ParkingLotObjects& lots, const UiLayout& ui) {
  GameObject& host = GameObject::create("ParkingModeController");
  auto& ctrl = host.addComponent<ParkingModeController>();
  ctrl.gameController = gc;
  ctrl.DriveYAxis = ui.object("ParkingCanvas/DriveYAxis");
  ctrl.DriveYAxisText = ui.get<platform::Text>("ParkingCanvas/DriveYAxis/Text");
  ctrl.DriveUpArrow = ui.object("ParkingCanvas/DriveYAxis/UpArrow");
  ctrl.DriveDownArrow = ui.object("ParkingCanvas/DriveYAxis/DownArrow");
  ctrl.collisionObject = hitMarkerTemplate();
  // The listeners below keep this reference and test it before use, as they run long after this
  // function has returned.
  engine::Ref<ParkingModeController> self(ctrl);
  engine::Ref<GameObject> prompt = ctrl.DriveYAxis;
  // A prompt shows for a vehicle heading the way the ramp leads from where it stands: up from
  // the foot, down from the deck; leaving the volume hides it.
  const auto bind = [&](const engine::Ref<GameObject>& volume, float rampYaw, bool up) {
    auto& t = volume->addComponent<OnPlayerTriggerEvent>();
    // The horizontal direction of the climb: a yaw of 0 gives plain forward, and the ramp's pitch
    // is left out.
    const Vec3 upward = engine::quatFromEuler({0, rampYaw, 0}) * engine::vec3::forward;
    // Captures by value, unlike `bind` itself, because the locals are gone when the trigger fires.
    t.onEnterTrigger.addListener([self, upward, up] {
      engine::VehiclePhysics* v = engine::VehiclePhysics::playerVehicle();
      if (!self || !v) return;
      // With a ramp yaw of 90, a vehicle heading 90 gives a dot product of 1 and counts as
      // climbing; heading 270 gives -1 and does not. Exactly sideways gives 0, which falls on the
      // side of driving down.
      const bool climbing = glm::dot(v->transform().forward(), upward) > 0;
      if (up && climbing) self->DriveUp();
      if (!up && !climbing) self->DriveDown();
    });
    t.onExitTrigger.addListener([prompt] {
      if (prompt) prompt->setActive(false);
    });
  };
  // Feet, tops and yaws are parallel lists, one entry per ramp. The foot and the top share the
  // same upward yaw, and the flag tells which heading earns a prompt.
  for (size_t i = 0; i < lots.rampFeet.size(); ++i) {
    bind(lots.rampFeet[i], lots.rampYaws[i], true);
    bind(lots.rampTops[i], lots.rampYaws[i], false);
  }
  // The rules panel shows "Car Damaged, Be Careful" for a parking hit and hands it on to the
  // multi-storey counter (which counts only when a scene starts it).
  if (auto* rules = engine::findObjectOfType<InstructionsScript>(true))
    rules->parkingModeController = [self](const engine::Collision& c) {
      if (self) self->GotHit(c);
    };
}

} // namespace

// The game controller's hudPanel, mainCamera, minimap and stopPlayer are read while this runs, so
// they have to be filled in beforehand.
void buildParkingLevel(GameControllerScript& gc, LevelManager& manager, const Destinations& dest, int selectedLevel) {
  const content::ParkingLots lots = content::loadParkingLots();
  const ParkingLotObjects lotObjects = buildParkingLots(lots);

  // Without a HUD panel the canvas goes under the controller's own object.
  engine::Transform& parent = gc.hudPanel ? gc.hudPanel->transform() : gc.transform();
  const UiLayout ui = UiLayout::build("ui/gameplay_parking.json", parent);
  GameObject& host = GameObject::create("ParkingLevelManager");
  auto& plm = host.addComponent<ParkingLevelManager>();
  plm.gameController = gc;
  plm.parkingCanvas = ui.object("ParkingCanvas");
  plm.chancesGO = ui.object("ParkingCanvas/Chances");
  plm.chancesText = ui.get<platform::Text>("ParkingCanvas/Chances/Count");
  plm.precisionParking = ui.object("ParkingCanvas/PrecisionPrompt");
  plm.onHitMaterial = platform::Materials::create("ParkingHit", {0.95f, 0.12f, 0.08f, 1});
  plm.collisionObject = hitMarkerTemplate();
  plm.mainCamera = gc.mainCamera;
  plm.toCloseOnParking = {gc.minimap};
  plm.onHitObjectEvent = std::make_shared<GameEvent>("onHitObjectEvent");
  ParkingCameraSystem& cameras = buildTopDownCamera(host, ui);
  plm.cameraSystem = cameras;
  gc.parkingLevelManager = plm;

  ModificationCameraPreview& preview = buildShowcase();
  // Null when the selected level has no lot; the precision spot then gets no reverse check. `lots`
  // stays alive to the end of this function, which keeps the pointer valid.
  const content::ParkingLot* lot = lotOf(lots, selectedLevel);
  if (GameObject* spot = dest.parking.get()) addSimpleSpot(*spot, plm, manager, preview);
  if (GameObject* spot = dest.parkingPrecision.get())
    addPrecisionSpot(*spot, plm, manager, gc, preview, cameras, lot && lot->reverseIn);
  addMultiStorey(gc, lotObjects, ui);
}

} // namespace scenes
