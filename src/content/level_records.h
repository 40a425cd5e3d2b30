#pragma once
// The level list as content: one record per level (its mode, flags, points, timer, spawn and
// destination poses, the checkpoint chain, the bus stops) plus the free-roam record. The gameplay scene
// builder turns each record into a level object of the scene.

#include <array>
#include <string>
#include <vector>

namespace content {

struct Pose {
  std::array<float, 3> position{};
  float yaw = 0.0f; // degrees, 0 = +Z, 90 = +X
};

struct CheckpointRecord {
  Pose pose;
  int speedLimit = 40; // km/h
};

// A bus stop beside the lane: where the bus halts (on its lane, facing the way it drives) and
// how many passengers get off and on there; at a restaurant stop the passengers eat.
struct BusStopRecord {
  Pose pose;
  int leaving = 0;
  int boarding = 0;
  bool restaurant = false;
};

// What a level record hands its `Level` component unchanged. The component inherits this
// struct, so each setting's name and default are written here once and the copy is one
// assignment.
struct LevelSettings {
  bool toLoadTraffic = false;
  bool toShowAds = true;
  int hitsAllowed = 0;
  bool startingCamera = false;
  std::string MsgToShowAfterEngineStart;
  int myStartingPoints = 500;
  float hungerCalculatorCaller = 1.0f;
  bool useTimer = false;
  int levelTime = 60;
  bool isKidsLevel = false;
  bool setFuelAtStart = false;
  float setFuelAtStartValue = 0.25f;
  bool isHighway = false;
  bool isHillStation = false;
  bool isFireTruckLevel = false;
  bool instanBoadAtStart = false;
  // The AI cars may hit the player's vehicle only a few times (a health bar on the HUD).
  bool trafficDamage = false;

  bool operator==(const LevelSettings&) const = default;
};

// The settings plus what the scene builder turns into objects: poses, the checkpoint chain,
// the bus stops and the route.
struct LevelRecord : LevelSettings {
  int index = 0; // -1 for the free-roam record
  std::string modeName = "Career";
  int mode = 0;                // the value of the mode (Career 0 ... StuntMode 6)
  Pose startingCameraPosition; // read when present; required with startingCamera
  Pose instantiationPoint;
  Pose destinationPoint;
  std::vector<CheckpointRecord> checkpoints;
  std::vector<BusStopRecord> busStops; // in driving order
  std::vector<std::string> route;      // road nodes passed, for the autopilot and the map
  float routeLength = 0.0f;
  // Junctions whose signals are out for this level (road node ids): the crossings stay dark and
  // every road drives through on the drivers' own care.
  std::vector<std::string> darkJunctions;
};

struct LevelList {
  std::vector<LevelRecord> levels; // position i is the level stored as "SelectedLevel" i
  LevelRecord freeRoam;
};

// The names of the modes in value order.
const std::vector<std::string>& modeNames();

template <class R>
class RecordFields;
// The field table of the settings (their JSON keys are the members' names).
const RecordFields<LevelSettings>& levelSettingsFields();

// Loads and checks the level list; ContentError names the file, the record and the field.
LevelList loadLevelList(const std::string& path);

} // namespace content
