#pragma once
// A small gameplay scene built in code for the level setup and level flow tests: a list of
// levels, the level manager, the level setup with its destination objects and cameras, and the
// level flow controller. Its vehicle templates, its HUD and dialogues (with the points counter,
// the level timer and the message panel), the destination objects and the feedback registry
// are the gameplay scene's own prefabs. The scene is registered as build index 2 and 9 (the
// menu, 1, and the infinite drive, 4, are empty), so scene changes made by the controller
// really load.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_controller_script.h"
#include "core/level.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "core/mts.h"
#include "core/points_controller.h"
#include "core/progress_manager.h"
#include "core/time_controller.h"
#include "platform/camera_rig.h"
#include "platform/preference_store.h"
#include "platform/vehicle_physics.h"
#include "route/message_system_controller.h"
#include "route/mm_all_feedbacks_manager.h"
#include "scenes/gameplay_hud.h"
#include "scenes/prefabs/destinations.h"
#include "scenes/prefabs/feedback_registry.h"
#include "scenes/prefabs/player_vehicle.h"
#include "services/ppm_ad_caller.h"
#include "support/engine_test.h"

namespace flow_testing {

// How each level of the scene is set up, before the scene is loaded.
struct LevelSetup {
  ModeType mode = ModeType::Career;
  bool isKidsLevel = false;
  bool isFireTruckLevel = false;
  bool instanBoadAtStart = false;
  bool toShowAds = true;
  bool useTimer = false;
  int levelTime = 60;
  int myStartingPoints = 500;
  std::string message = "Drive safely";
};

class LevelFlowTest : public testing_support::EngineTest {
protected:
  LevelFlowTest() {
    platform::PreferenceStore::install(&store);
    resetProcessState();
    registerScenes();
  }
  ~LevelFlowTest() override {
    engine_.reset();
    platform::PreferenceStore::install(nullptr);
    resetProcessState();
  }

  static void resetProcessState() {
    GameControllerScript::isOldTruckLevel = false;
    PPMAdCaller::lastAdLocation = AdLocation::MainMenu;
    ProgressManager::selectedMode = ModeType::Career;
    engine::VehicleSettings::reset();
    engine::Device::setSystemMemoryOverrideMB(std::nullopt);
    engine::Device::setNetworkOverride(std::nullopt);
  }

  void registerScenes() {
    engine::SceneManager::registerScene(MTS::MAINMENU_INDEX, "MainMenu", [] {});
    engine::SceneManager::registerScene(MTS::GAMESCENE_INDEX, "Gameplay", [this] { build(); });
    engine::SceneManager::registerScene(MTS::OPTIMIZEDGAMESCENE_INDEX, "GameplayLight", [this] { build(); });
    engine::SceneManager::registerScene(MTS::INFINITEDRIVE_INDEX, "InfiniteDrive", [] {});
  }

  // A fresh engine, as a new run of the game; the store and the process-wide flags stay.
  void restartEngine() {
    engine_.reset();
    engine::EngineConfig c;
    c.simulatedFrameSeconds = 0.02;
    engine_ = std::make_unique<engine::Engine>(c);
    registerScenes();
  }

  // Stores the level choice the menu makes, loads the gameplay scene now and runs its first
  // frame.
  void play(int selectedLevel) {
    ProgressManager::SetSelectedLevel(selectedLevel);
    engine::SceneManager::loadScene(MTS::GAMESCENE_INDEX);
    frames(1);
  }
  void setMode(int index, LevelSetup s) {
    if (static_cast<int>(levels.size()) <= index) levels.resize(static_cast<std::size_t>(index) + 1);
    levels[static_cast<std::size_t>(index)] = s;
  }

  // The scene's vehicle template, its vehicle named after the controller's field it fills.
  static engine::TemplateRef named(engine::TemplateRef scene, const std::string& name) {
    return engine::makeTemplate(name, [scene, name]() -> engine::GameObject& {
      engine::GameObject& g = scene->build();
      g.setName(name);
      return g;
    });
  }
  void nameVehicles() {
    gc->TruckPrefab = named(gc->TruckPrefab, "TruckPrefab");
    gc->schoolBusPrefab = named(gc->schoolBusPrefab, "schoolBusPrefab");
    gc->FireBigadeTruckPrefab = named(gc->FireBigadeTruckPrefab, "FireBigadeTruckPrefab");
    gc->boatPrefab = named(gc->boatPrefab, "boatPrefab");
    for (std::size_t v = 0; v < gc->vehicleArrayRoot.size(); ++v)
      gc->vehicleArrayRoot[v] = named(gc->vehicleArrayRoot[v], "Root" + std::to_string(v));
    for (std::size_t v = 0; v < gc->vehicleArrayParking.size(); ++v)
      gc->vehicleArrayParking[v] = named(gc->vehicleArrayParking[v], "Parking" + std::to_string(v));
  }

  // Builds the scene from `levels` (position i is level i) and `freeRoamSetup`.
  void build() {
    allLevels.clear();
    auto& root = engine::GameObject::create("Levels");
    for (std::size_t i = 0; i < levels.size(); ++i)
      allLevels.push_back(&makeLevel(root, "Level" + std::to_string(i), levels[i], static_cast<float>(i)));
    freeRoamLevel = &makeLevel(root, "FreeRoam", freeRoamSetup, 1000.0f);

    auto& managerObj = engine::GameObject::create("LevelManager");
    manager = &managerObj.addComponent<LevelManager>();
    manager->instPoint = &engine::GameObject::create("DefaultSpawn").transform();

    // The level setup is created before the level flow, so that the flow's creation step finds
    // the chosen level's spawn point on the level manager.
    auto& setupObj = engine::GameObject::create("LevelController");
    setup = &setupObj.addComponent<LevelController>();
    auto& gcObj = engine::GameObject::create("GameController");
    gc = &gcObj.addComponent<GameControllerScript>();
    gc->levelManager = manager;
    gc->levelController = setup;
    auto& cam = engine::GameObject::create("MainCamera");
    gc->mainCamera = &cam.addComponent<engine::Camera>();
    auto& follow = engine::GameObject::create("FollowCamera");
    follow.setActive(false);
    chase = &follow.addComponent<engine::VehicleChaseCamera>();
    gc->cameraObj = &follow;
    scenes::addPlayerVehicleTemplates(*gc, vehicleLayout);
    nameVehicles();
    scenes::buildGameplayHud(*gc);
    canvas = engine::GameObject::find("HUD");
    gc->onLevelClearEvent = std::make_shared<GameEvent>("onLevelClearEvent");
    gc->onLevelFailEvent = std::make_shared<GameEvent>("onLevelFailEvent");
    gc->onCarInstantiated = std::make_shared<GameEventVObject>("onCarInstantiated");
    clearListener.Event_ = gc->onLevelClearEvent;
    clearListener.eventRaise.removeAllListeners();
    clearListener.eventRaise.addListener([this] { ++clearsRaised; });
    clearListener.RegisterSelf();
    failListener.Event_ = gc->onLevelFailEvent;
    failListener.eventRaise.removeAllListeners();
    failListener.eventRaise.addListener([this] { ++failsRaised; });
    failListener.RegisterSelf();
    carListener.Event_ = gc->onCarInstantiated;
    carListener.eventRaise.removeAllListeners();
    carListener.eventRaise.addListener([this] { announcedCar = gc->onCarInstantiated->toAssign; });
    carListener.RegisterSelf();

    for (Level* l : allLevels) setup->allLevels.push_back(l);
    setup->freeRoam = freeRoamLevel;
    setup->levelController = manager;
    setup->gameController = gc;
    destinations = scenes::buildDestinations();
    setup->LevelCompleteObject = destinations.finalDestination;
    setup->LevelCompleteParking = destinations.parking;
    setup->LevelCompleteParkingPrecision = destinations.parkingPrecision;
    setup->NewLevelCompleteObject = destinations.newCareerDestination;
    if (withStuntParking) setup->StuntModeParking = &engine::GameObject::create("StuntModeParking");
    if (beforeCreation) beforeCreation();

    points = canvas->getComponentInChildren<PointsController>(true);
    timer = gc->getComponentInChildren<TimeController>(true); // on the level flow, beside the HUD
    feedbacks = &scenes::buildFeedbackRegistry(engine::GameObject::create("Feedbacks"));
    feedbacks->LevelCompleteFeedback.addListener([this] { ++levelCompleteFeedbacks; });
  }

  Level& makeLevel(engine::GameObject& root, const std::string& name, const LevelSetup& s, float x) {
    auto& g = engine::GameObject::create(name, &root.transform());
    auto& level = g.addComponent<Level>();
    level.currentModeType = s.mode;
    level.isKidsLevel = s.isKidsLevel;
    level.isFireTruckLevel = s.isFireTruckLevel;
    level.instanBoadAtStart = s.instanBoadAtStart;
    level.toShowAds = s.toShowAds;
    level.useTimer = s.useTimer;
    level.levelTime = s.levelTime;
    level.myStartingPoints = s.myStartingPoints;
    level.MsgToShowAfterEngineStart = s.message;
    auto& spawn = engine::GameObject::create(name + "Spawn", &g.transform());
    spawn.transform().setPosition({x * 100.0f, 0.5f, 0.0f});
    level.instantiationPoint = &spawn.transform();
    auto& dest = engine::GameObject::create(name + "Destination", &g.transform());
    dest.transform().setPositionAndRotation({x * 100.0f, 0.0f, 250.0f}, engine::quatFromEuler({0, 90, 0}));
    level.destinationPoint = &dest.transform();
    auto& elements = engine::GameObject::create(name + "Elements", &g.transform());
    elements.setActive(false);
    level.levelElements = &elements;
    level.OnLevelCompleteEvent.addListener([this] { ++completedResponses; });
    return level;
  }

  int storedInt(std::string_view key, int fallback = 0) const { return store.getInt(key, fallback); }

  // Fills in settings after the objects exist and before their creation steps.
  std::function<void()> beforeCreation;
  std::vector<LevelSetup> levels = std::vector<LevelSetup>(3);
  LevelSetup freeRoamSetup{ModeType::FreeRoam};
  bool withStuntParking = true;
  scenes::PassengerSideLayout vehicleLayout;

  platform::PreferenceStore store; // memory only, fresh for every test
  std::vector<Level*> allLevels;
  Level* freeRoamLevel = nullptr;
  LevelManager* manager = nullptr;
  LevelController* setup = nullptr;
  scenes::Destinations destinations; // without their arrivals, which the route adds
  GameControllerScript* gc = nullptr;
  engine::VehicleChaseCamera* chase = nullptr;
  engine::GameObject* canvas = nullptr; // the HUD
  PointsController* points = nullptr;
  TimeController* timer = nullptr;
  MMAllFeedBacksManager* feedbacks = nullptr;

  GameEventListener clearListener, failListener, carListener;
  int clearsRaised = 0, failsRaised = 0, completedResponses = 0, levelCompleteFeedbacks = 0;
  engine::Ref<engine::GameObject> announcedCar;
};

} // namespace flow_testing
