#include "scenes/gameplay_scene.h"

#include "content/crossings.h"
#include "content/json_reader.h"
#include "content/level_records.h"
#include "content/road_network.h"
#include "content/roadside_placements.h"
#include "content/route_path.h"
#include "core/game_controller_script.h"
#include "core/level_controller.h"
#include "core/level_manager.h"
#include "core/progress_manager.h"
#include "core/ui_manager.h"
#include "driving/chase_camera_view.h"
#include "frontend/optimizer.h"
#include "frontend/start_check_vehicle_selected.h"
#include "platform/audio.h"
#include "platform/camera_rig.h"
#include "platform/rendering.h"
#include "platform/vehicle_physics.h"
#include "route/minimap_follow.h"
#include "scenes/city_dressing.h"
#include "scenes/gameplay_levels.h"
#include "scenes/gameplay_route.h"
#include "scenes/prefabs/ad_orchestrator.h"
#include "scenes/prefabs/camera_extras.h"
#include "scenes/prefabs/controls_settings.h"
#include "scenes/prefabs/crossing_placement.h"
#include "scenes/prefabs/dashboard.h"
#include "scenes/prefabs/destinations.h"
#include "scenes/prefabs/fire_truck_water.h"
#include "scenes/prefabs/fuel_station.h"
#include "scenes/prefabs/gameplay_hud.h"
#include "scenes/prefabs/harbour_water.h"
#include "scenes/prefabs/hill_road_pushes.h"
#include "scenes/prefabs/parking_level.h"
#include "scenes/prefabs/pedestrians.h"
#include "scenes/prefabs/player_vehicle.h"
#include "scenes/prefabs/rear_view_hud.h"
#include "scenes/prefabs/road_barriers.h"
#include "scenes/prefabs/rule_zones.h"
#include "scenes/prefabs/rules_hud.h"
#include "scenes/prefabs/signal_mirror_hud.h"
#include "scenes/prefabs/traffic_damage_hud.h"
#include "scenes/prefabs/unlocked_mode_panel.h"
#include "scenes/world_builder.h"
#include "services/device_vibration_controller.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;

namespace {

void buildLighting(bool light) {
  auto& rs = platform::RenderSettings::current();
  rs = {};
  rs.fogColor = {0.76f, 0.84f, 0.93f, 1};
  rs.fogStart = light ? 120.0f : 180.0f;
  rs.fogEnd = light ? 520.0f : 900.0f;
  GameObject& sun = GameObject::create("Sun");
  sun.transform().setEulerAngles({42, 60, 0});
  auto& l = sun.addComponent<platform::Light>();
  l.intensity = 1.05f;
  l.shadows = !light;
}

struct Cameras {
  engine::Ref<engine::Camera> main;
  engine::Ref<GameObject> chase;
  engine::Ref<platform::VirtualCamera> inst, dest;
};

// The views by priority: the opening view first, then the chase view; the level raises the
// destination view above both when it shows the end of the route.
constexpr int kOpeningViewPriority = 10;
constexpr int kChaseViewPriority = 8;
constexpr int kDestinationViewPriority = 5;

Cameras buildCameras() {
  Cameras c;
  // The vehicle package's chase camera, seen through the screen camera as the chase view. It is
  // made (and enabled) before the screen camera, so it has moved before the brain reads the
  // view each frame; until a vehicle is spawned it has nothing to follow.
  GameObject& chase = GameObject::create("VehicleCamera");
  auto& lens = chase.addComponent<engine::Camera>(); // takes the chase camera's lens, draws nothing
  lens.fieldOfView = 60;
  lens.farClipPlane = 1500;
  auto& follow = chase.addComponent<engine::VehicleChaseCamera>();
  follow.distance = 13;
  follow.height = 5;
  follow.pitchAngle = 12;
  auto& chaseView = chase.addComponent<platform::VirtualCamera>();
  chaseView.priority = kChaseViewPriority;
  chaseView.farClipPlane = 1500;
  chase.addComponent<ChaseCameraView>();
  c.chase = chase;

  GameObject& main = GameObject::create("Main Camera");
  main.setTag("MainCamera");
  auto& cam = main.addComponent<engine::Camera>();
  cam.fieldOfView = 55;
  cam.farClipPlane = 1500;
  main.addComponent<platform::CameraBrain>().blendSeconds = 1.2f;
  main.addComponent<platform::AudioListener>();
  c.main = cam;

  auto vcam = [](const char* name, int priority) -> platform::VirtualCamera& {
    GameObject& g = GameObject::create(name);
    auto& v = g.addComponent<platform::VirtualCamera>();
    v.priority = priority;
    v.farClipPlane = 1500;
    return v;
  };
  c.inst = vcam("InstCamera", kOpeningViewPriority);
  c.dest = vcam("DestCamera", kDestinationViewPriority);
  buildCameraExtras(chase, cam, {engine::Ref<platform::VirtualCamera>(&chaseView), c.inst, c.dest});

  GameObject& mini = GameObject::create("MinimapCamera");
  auto& m = mini.addComponent<engine::Camera>();
  m.orthographic = true;
  m.orthographicSize = 70;
  m.targetTexture = "Minimap";
  m.backgroundColor = {0.33f, 0.5f, 0.32f, 1};
  m.farClipPlane = 300;
  mini.addComponent<MinimapFollow>();
  platform::RenderTextures::setSize("Minimap", 256, 256);
  return c;
}

// Citizens waiting at the bus terminal's kerb, one of them there at a time.
void placeTerminalCitizens(const content::RoadNetwork& net) {
  for (const content::Area& a : net.areas)
    if (a.id == "terminal")
      buildWaitingCitizens({a.center[0] + a.size[0] / 2 - 1.5f, a.center[1], a.center[2] + 6}, -90, 3);
}

// The player's chosen vehicle comes from the menu's list, through the spawner; the level flow
// asks it once the level's spawn point is known. Its own lists fall back to the same vehicles.
void placeVehicleSpawner(GameControllerScript& gc, LevelManager& manager) {
  GameObject& obj = GameObject::create("VehicleSpawner");
  auto& spawner = obj.addComponent<StartCheckVehicleSelected>();
  spawner.vehicles = selectableVehicleTemplates(selectableVehicleList());
  spawner.instantiationPoint = manager.instPoint;
  spawner.gameController = gc;
  spawner.isMultiplayer = ProgressManager::IsMultiplayer();
  spawner.onVehicleInstantiated = gc.onCarInstantiated;
  gc.vehicleArrayRoot = spawner.vehicles;
  gc.vehicleArrayParking = spawner.vehicles;
}

// On devices with little memory the road surfaces take the simple shader, and the full scene's
// walking pedestrians are left out.
void placeOptimizer(bool light) {
  auto& optimizer = GameObject::create("Optimizer").addComponent<Optimizer>();
  for (const char* name : {"RoadAsphalt", "PavementStone", "KerbStone"})
    if (auto m = platform::Materials::find(name)) optimizer.materilsToSetDiffuse.push_back(m);
  if (!light)
    if (GameObject* walkers = GameObject::find("Pedestrians")) optimizer.disableObjs.push_back(walkers);
}

} // namespace

void buildGameplayScene(bool light) {
  const content::RoadNetwork net = content::loadRoadNetwork(content::contentPath("world/roads.json"));
  const std::string levelsFile = content::contentPath("levels/levels.json");
  const content::LevelList list = content::loadLevelList(levelsFile);
  content::checkRoutes(list, levelsFile, net);

  buildLighting(light);
  buildWorld(net, true, light);
  dressCity(net, light);
  buildRoadBarriers(net);
  buildHillRoadPushes(net);
  std::vector<std::vector<std::string>> routes;
  for (const content::LevelRecord& r : list.levels) routes.push_back(r.route);
  placePedestrians(net, routes, light ? 14 : 40);
  placeTerminalCitizens(net);
  placeOptimizer(light);
  const Cameras cams = buildCameras();
  const GameplayLevels levels = buildLevels(list);
  const std::string stationsFile = content::contentPath("world/fuel_stations.json");
  placeFuelStations(content::loadFuelStations(stationsFile), levels.levels, stationsFile);
  const std::string fireStopsFile = content::contentPath("world/fire_stops.json");
  placeFireStops(content::loadFireStops(fireStopsFile), levels.levels, fireStopsFile);
  placeHydrants(content::loadHydrants(fireStopsFile), levels.levels, fireStopsFile);
  const std::string crossingsFile = content::contentPath("world/crossings.json");
  placeCrossings(content::loadCrossings(crossingsFile), levels.levels, list, net, crossingsFile);
  const std::string ruleZonesFile = content::contentPath("world/rule_zones.json");
  placeRuleZones(rule_zones::loadRuleZones(ruleZonesFile), list, net, levels.levels, ruleZonesFile);
  const Destinations dest = buildDestinations();

  // The level setup opens the level before the level flow's own creation step runs, so the
  // flow starts from the chosen level's spawn point.
  GameObject& setup = GameObject::create("LevelSetup");
  auto& manager = setup.addComponent<LevelManager>();
  auto& levelController = setup.addComponent<LevelController>();
  GameObject& flow = GameObject::create("GameController");
  flow.setTag("GameController");
  auto& gc = flow.addComponent<GameControllerScript>();
  // The controller's rumble at gear changes and hits, while the player has vibration on.
  flow.addComponent<DeviceVibrationController>();

  manager.instPoint = levels.levels.front()->instantiationPoint;
  manager.finalDestination = dest.finalDestination;
  manager.gameController = gc;

  levelController.allLevels = levels.levels;
  levelController.freeRoam = levels.freeRoam;
  levelController.instCamera = cams.inst;
  levelController.destCamera = cams.dest;
  levelController.positionOffsetsInitCam = {{14, 7, -16}, {-14, 7, -16}, {10, 9, 18}, {0, 0, 0}};
  levelController.positionOffsetsDestCam = {{18, 10, -18}, {-18, 10, 18}, {0, 0, 0}};
  levelController.LevelCompleteObject = dest.finalDestination;
  levelController.LevelCompleteParking = dest.parking;
  levelController.LevelCompleteParkingPrecision = dest.parkingPrecision;
  levelController.NewLevelCompleteObject = dest.newCareerDestination;
  // The old-truck levels end by holding the truck inside a marked area.
  for (int i = GameControllerScript::kOldTruckFirstLevel;
       i <= GameControllerScript::kOldTruckLastLevel && i < static_cast<int>(levels.levels.size()); ++i)
    levelController.holdInAreaLevels.push_back(levels.levels[static_cast<std::size_t>(i)]);
  levelController.levelController = manager;
  levelController.gameController = gc;

  addPlayerVehicleTemplates(gc, {}, net.waterLevel);
  gc.levelController = levelController;
  gc.levelManager = manager;
  placeHarbourWater(net, manager);
  gc.cameraObj = cams.chase;
  gc.mainCamera = cams.main;
  gc.onLevelClearEvent = std::make_shared<GameEvent>("onLevelClearEvent");
  gc.onLevelFailEvent = std::make_shared<GameEvent>("onLevelFailEvent");
  gc.onCarInstantiated = std::make_shared<GameEventVObject>("onCarInstantiated");
  gc.engineStartedEvent = std::make_shared<GameEvent>("engineStartedEvent");
  placeVehicleSpawner(gc, manager);
  auto& music = flow.addComponent<platform::AudioSource>();
  music.clip = platform::AudioClips::find("Chime");
  music.volume = 0.25f;
  gc.bgMusic = music;
  gc.winningSound = platform::AudioClips::find("Success");
  gc.instructions = flow.addComponent<platform::AudioSource>();

  buildGameplayHud(gc);
  if (gc.mainCamera && gc.hudPanel) addBannerCameraAdjustment(*gc.mainCamera, gc.hudPanel.get());
  buildRearViewHud(gc);
  buildControlsSettings(gc);
  // The levels that count the traffic's hits get the health bar.
  const int selected = ProgressManager::GetSelectedLevel();
  if (selected >= 0 && selected < static_cast<int>(list.levels.size()) &&
      list.levels[static_cast<std::size_t>(selected)].trafficDamage)
    buildTrafficDamageHud(gc);
  buildUnlockedModePanel(gc);
  buildDashboard();
  buildRulesHud(gc);
  buildSignalMirrorHud(gc);
  buildGameplayRoute(gc, levelController, manager, dest);
  buildParkingLevel(gc, manager, dest, selected);
  flow.addComponent<UIManager>();
}

} // namespace scenes
