// The level flow's player vehicle: the vehicle choice, spawning and wiring, the engine start
// and the designer-bound speed and size changes.

#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "core/points_controller.h"
#include "core/progress_manager.h"
#include "core/time_controller.h"
#include "driving/hit_detect.h"
#include "driving/light_controller.h"
#include "frontend/start_check_vehicle_selected.h"
#include "platform/physics.h"
#include "route/distance_calculator.h"
#include "route/message_system_controller.h"

// Picks the template by the first match, in order: old-truck level, kids level, fire truck level,
// boat level, else the player's stored vehicle. The old-truck test goes by the level number alone,
// both ends included, so level 25 gets TruckPrefab even if it is also flagged isKidsLevel. The
// static flag is rewritten on each call, so level 36 clears it.
void GameControllerScript::chooseAndSpawnVehicle() {
  const int selected = ProgressManager::GetSelectedLevel();
  isOldTruckLevel = selected >= kOldTruckFirstLevel && selected <= kOldTruckLastLevel;
  const engine::TemplateRef* levelVehicle = nullptr;
  if (isOldTruckLevel)
    levelVehicle = &TruckPrefab;
  else if (level && level->isKidsLevel)
    levelVehicle = &schoolBusPrefab;
  else if (level && level->isFireTruckLevel)
    levelVehicle = &FireBigadeTruckPrefab;
  else if (level && level->instanBoadAtStart)
    levelVehicle = &boatPrefab;
  // A null pointer means the level asks for no special vehicle; a pointer to an empty template,
  // tested next, is a setup error and spawns nothing instead of falling back to the stored
  // vehicle.
  if (!levelVehicle) {
    instPlayer(ProgressManager::GetSelectedVehicle());
    return;
  }
  if (!*levelVehicle) {
    engine::Log::error("GameControllerScript: the level's vehicle template is not set");
    return;
  }
  if (spawn(**levelVehicle)) announceVehicle();
}

// Spawns at the level manager's instPoint, or unrotated at the origin when there is none. The
// references are wired before returning, so a caller can announce the vehicle at once.
engine::VehiclePhysics* GameControllerScript::spawn(const engine::Template& t) {
  LevelManager* manager = levelManager ? levelManager.get() : LevelManager::instance.get();
  engine::Vec3 position = engine::vec3::zero;
  engine::Quat rotation = engine::identityQuat();
  if (manager && manager->instPoint) {
    position = manager->instPoint->position();
    rotation = manager->instPoint->rotation();
  }
  engine::VehiclePhysics* v = engine::VehiclePhysics::spawnPlayerVehicle(t, position, rotation);
  if (!v) return nullptr;
  vehiclePhysics = v;
  AssigningReferencesToPlayer(v->gameObject());
  return v;
}

// The channel carries playerRef, so this must run after AssigningReferencesToPlayer; toAssign is
// filled before Raise because listeners run inside that call.
void GameControllerScript::announceVehicle() {
  if (!onCarInstantiated) return;
  onCarInstantiated->toAssign = playerRef;
  onCarInstantiated->Raise();
}

// Without a level the mode counts as Career, which leads to vehicleArrayRoot when the scene has no
// spawner.
void GameControllerScript::instPlayer(int index) {
  if (ProgressManager::IsMultiplayer()) return; // the room spawns the vehicles
  const ModeType mode = level ? level->currentModeType : ModeType::Career;
  if (mode == ModeType::Multiplayer) return;
  // A scene with the chosen-vehicle spawner takes the vehicle from it (the menu's list).
  if (StartCheckVehicleSelected* spawner = StartCheckVehicleSelected::instanceStartCheckVehicle.get()) {
    LevelManager* manager = levelManager ? levelManager.get() : LevelManager::instance.get();
    // SpawnSelectedVehicle takes no position, so the point is handed over first; without an
    // instPoint the spawner keeps its own.
    if (manager && manager->instPoint) spawner->instantiationPoint = manager->instPoint;
    spawner->SpawnSelectedVehicle();
    return;
  }
  const bool parking = mode == ModeType::EasyParking || mode == ModeType::HardParking;
  if (SpawnTruckFrom(index, parking ? vehicleArrayParking : vehicleArrayRoot)) announceVehicle();
}

// The bounds are tested before the element is read, so a list of three accepts 0 to 2; an unset
// entry counts as missing.
engine::VehiclePhysics* GameControllerScript::SpawnTruckFrom(int index, const std::vector<engine::TemplateRef>& list) {
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<std::size_t>(index)]) {
    engine::Log::error("GameControllerScript: no vehicle " + std::to_string(index) + " to spawn");
    return nullptr;
  }
  return spawn(*list[static_cast<std::size_t>(index)]);
}

// Looks for the physics on the car itself before its children. If neither has it, vehiclePhysics
// becomes null, yet playerRef is still set.
void GameControllerScript::AssigningReferencesToPlayer(engine::GameObject& car) {
  auto* physics = car.getComponent<engine::VehiclePhysics>();
  if (!physics) physics = car.getComponentInChildren<engine::VehiclePhysics>(true);
  vehiclePhysics = physics;
  playerRef = &car;
  auto* lights = car.getComponentInChildren<LightController>(true);
  playerLights = lights;
  if (auto* chase = chaseCamera()) chase->setTarget(physics);
  if (cameraObj) cameraObj->setActive(true);
  if (auto* hits = car.getComponentInChildren<hitDetect>(true)) {
    hits->GamecontrollerScript = this;
    hits->parkingLevelManager = parkingLevelManager;
  }
  if (lights) {
    lights->LeftIndImage = leftIndImage;
    lights->RightIndImage = rightIndImage;
    lights->DoubleIndImage = doubleIndImage;
    lights->FullLightsImage = fullLightImage;
  }
}

// toggleEngine sets the flag, so this starts the engine at most once; a direct toggleEngine call
// is not held back by it.
void GameControllerScript::StartEngineNow() {
  if (!engineStartedOnce) toggleEngine();
}

void GameControllerScript::toggleEngine() {
  engineStartedOnce = true;
  if (vehiclePhysics) startRoutine(vehiclePhysics->startEngineRoutine());
  // The driver wants to go: the opening view hands over to the chase view now.
  if (levelController) levelController->EndOpeningView();
  currentState = GameState::isGamePlay; // the value only: the state's effects are not repeated
  // Without a level the engine still starts and play begins, but the message, starting points,
  // distance and timer are left alone.
  if (!level) return;
  if (auto* messages = MessageSystemController::instance.get())
    messages->ShowInfoMessage(level->MsgToShowAfterEngineStart, 1.0f, 6.0f);
  if (auto* points = PointsController::instance.get()) points->setStartingPoints(level->myStartingPoints);
  if (auto* distance = DistanceCalculator::instance.get()) distance->ToggleRecord();
  TimeController* timer = TimeController::instance.get();
  if (!level->useTimer) {
    if (timer) timer->gameObject().setActive(false);
    if (timerObj) timerObj->setActive(false);
    return;
  }
  if (timerObj) timerObj->setActive(true);
  if (timer) {
    // The time is set before the start flag, so the timer does not start on an old total.
    timer->totalTime = static_cast<float>(level->levelTime);
    timer->startTimer = true;
  }
}

void GameControllerScript::RegisterPlayerAsMainVehicle() {
  if (!vehiclePhysics) return;
  engine::VehiclePhysics::registerPlayerVehicle(*vehiclePhysics);
  if (auto* body = vehiclePhysics->rigidbody()) body->setKinematic(false);
  vehiclePhysics->canControl = true;
}

void GameControllerScript::changeTruckSpeed() {
  if (vehiclePhysics) vehiclePhysics->maximumSpeed = 200.0f;
}

void GameControllerScript::changeTruckSpeedAfterTime(float t) {
  invoke("changeTruckSpeed", t, [this] { changeTruckSpeed(); });
}

// Sets an absolute scale: truckSize followed by truckSize1 gives 0.5, not 0.7 times 0.5 = 0.35.
void GameControllerScript::scaleVehicle(float s) {
  if (playerRef) playerRef->transform().setLocalScale({s, s, s});
}

void GameControllerScript::truckSize() { scaleVehicle(0.7f); }

void GameControllerScript::truckSize1() { scaleVehicle(0.5f); }

// t is a delay in seconds, not a size; the scale applied is always 0.7.
void GameControllerScript::setTruckSize(float t) {
  invoke("truckSize", t, [this] { truckSize(); });
}

void GameControllerScript::changeCamera(float distance, float height) {
  if (auto* chase = chaseCamera()) chase->applyConfiguration({distance, height, -10.0f, 0.0f});
}
