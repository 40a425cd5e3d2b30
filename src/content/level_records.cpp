#include "content/level_records.h"

#include <algorithm>

#include "content/json_reader.h"

namespace content {

const std::vector<std::string>& modeNames() {
  static const std::vector<std::string> names = {"Career",   "EasyParking", "HardParking", "InfiniteDrive",
                                                 "FreeRoam", "Multiplayer", "StuntMode"};
  return names;
}

namespace {

constexpr int kMaxStopPassengers = 8;

Pose readPose(const Field& f) {
  Pose p;
  p.position = f["position"].asVec3();
  p.yaw = static_cast<float>(f["yaw"].asNumber(-360.0, 720.0));
  return p;
}

LevelRecord readLevel(const Field& f) {
  LevelRecord r;
  r.index = f["index"].asInt(-1, 100000);
  r.modeName = f["currentModeType"].asString();
  const auto& names = modeNames();
  const auto it = std::find(names.begin(), names.end(), r.modeName);
  if (it == names.end()) f["currentModeType"].fail("is not a mode name (\"" + r.modeName + "\")");
  r.mode = static_cast<int>(it - names.begin());
  r.toLoadTraffic = f["toLoadTraffic"].asBool();
  r.toShowAds = f.boolOr("toShowAds", true);
  r.hitsAllowed = f.intOr("hitsAllowed", 0);
  r.startingCamera = f.boolOr("startingCamera", false);
  if (r.startingCamera) r.startingCameraPosition = readPose(f["startingCameraPosition"]);
  r.MsgToShowAfterEngineStart = f.stringOr("MsgToShowAfterEngineStart", "");
  r.myStartingPoints = f.intOr("myStartingPoints", 500);
  r.hungerCalculatorCaller = static_cast<float>(f.numberOr("hungerCalculatorCaller", 1.0));
  r.useTimer = f.boolOr("useTimer", false);
  r.levelTime = f.has("levelTime") ? f["levelTime"].asInt(1, 24 * 3600) : 60;
  r.isKidsLevel = f.boolOr("isKidsLevel", false);
  r.setFuelAtStart = f.boolOr("setFuelAtStart", false);
  r.setFuelAtStartValue =
      f.has("setFuelAtStartValue") ? static_cast<float>(f["setFuelAtStartValue"].asNumber(0.0, 1.0)) : 0.25f;
  r.isHighway = f.boolOr("isHighway", false);
  r.isHillStation = f.boolOr("isHillStation", false);
  r.isFireTruckLevel = f.boolOr("isFireTruckLevel", false);
  r.instanBoadAtStart = f.boolOr("instanBoadAtStart", false);
  r.instantiationPoint = readPose(f["instantiationPoint"]);
  r.destinationPoint = readPose(f["destinationPoint"]);
  const Field cps = f["checkpoints"];
  for (size_t i = 0; i < cps.size(); ++i) {
    const Field c = cps.at(i);
    CheckpointRecord cp;
    cp.pose.position = c["position"].asVec3();
    cp.pose.yaw = static_cast<float>(c["yaw"].asNumber(-360.0, 720.0));
    cp.speedLimit = c["speedLimit"].asInt(5, 200);
    r.checkpoints.push_back(cp);
  }
  if (f.has("busStops")) {
    const Field stops = f["busStops"];
    for (size_t i = 0; i < stops.size(); ++i) {
      const Field s = stops.at(i);
      BusStopRecord stop;
      stop.pose = readPose(s);
      stop.leaving = s.has("leaving") ? s["leaving"].asInt(0, kMaxStopPassengers) : 0;
      stop.boarding = s.has("boarding") ? s["boarding"].asInt(0, kMaxStopPassengers) : 0;
      stop.restaurant = s.boolOr("restaurant", false);
      // A stop releases the bus after its last passenger: one without passengers would hold it.
      if (stop.leaving + stop.boarding == 0) s["boarding"].fail("a stop needs at least one passenger");
      r.busStops.push_back(stop);
    }
  }
  if (f.has("route")) {
    const Field route = f["route"];
    for (size_t i = 0; i < route.size(); ++i) r.route.push_back(route.at(i).asString());
  }
  r.routeLength = static_cast<float>(f.numberOr("routeLength", 0.0));
  return r;
}

} // namespace

LevelList loadLevelList(const std::string& path) {
  const nlohmann::json doc = readJsonFile(path);
  const Field top(doc, path, "");
  LevelList list;
  const Field levels = top["levels"];
  if (levels.size() == 0) levels.fail("must hold at least one level");
  for (size_t i = 0; i < levels.size(); ++i) {
    const Field f = levels.at(i);
    LevelRecord r = readLevel(f);
    if (r.index != static_cast<int>(i))
      f["index"].fail("must equal the record's position " + std::to_string(i) + " (is " + std::to_string(r.index) +
                      ")");
    if (r.mode == 0 && r.checkpoints.empty()) f["checkpoints"].fail("a career level needs at least one checkpoint");
    list.levels.push_back(std::move(r));
  }
  list.freeRoam = readLevel(top["freeRoam"]);
  return list;
}

} // namespace content
