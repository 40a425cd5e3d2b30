/*
 * Maps the level list's JSON to records through declarative field tables. The small tables for
 * poses, checkpoints and bus stops are nested in the level table, which also takes in the settings
 * table, and the list table holds the levels and the free-roam record. A limit on one value stands
 * beside its field, while rules that span several fields are check callbacks. Each table is a
 * function-local static built on first use, so one table can be built from another without
 * depending on initialisation order. loadLevelList parses the document and hands its root to the
 * outermost table.
 */
#include "content/level_records.h"

#include <algorithm>

#include "content/json_reader.h"
#include "content/record_fields.h"
#include "content/world_bounds.h"

namespace content {

// A name's position is the mode's number: readMode stores the index, so "FreeRoam" becomes 4, and
// the checkpoint rule in levelFields relies on "Career" being 0. Inserting or moving a name
// renumbers the modes after it.
const std::vector<std::string>& modeNames() {
  static const std::vector<std::string> names = {"Career",   "EasyParking", "HardParking", "InfiniteDrive",
                                                 "FreeRoam", "Multiplayer", "StuntMode"};
  return names;
}

namespace {

// Applies to leaving and boarding separately, so one stop can have up to 16 passengers in total.
constexpr int kMaxStopPassengers = 8;

// The position has its own reader because it goes through readWorldPoint instead of a plain member
// read. The yaw range is wider than one turn, so 450 is accepted as well as 90.
const RecordFields<Pose>& poseFields() {
  static const RecordFields<Pose> t =
      RecordFields<Pose>("pose")
          .field(
              "position", true, [](const Field& f, Pose& p) { p.position = readWorldPoint(f); },
              [](const Pose& p, nlohmann::json& out) { out["position"] = p.position; })
          .required("yaw", &Pose::yaw, {-360.0, 720.0});
  return t;
}

// The pose is given no key of its own, so "position" and "yaw" stand in the checkpoint object
// beside "speedLimit". The destination pose of a level, by contrast, is an object under its own
// key.
const RecordFields<CheckpointRecord>& checkpointFields() {
  static const RecordFields<CheckpointRecord> t = RecordFields<CheckpointRecord>("checkpoint")
                                                      .inlined(&CheckpointRecord::pose, poseFields())
                                                      .required("speedLimit", &CheckpointRecord::speedLimit, {5, 200});
  return t;
}

// Both counts are optional and default to 0, so a stop that names neither has no faulty field and
// is caught only by the final check. Three leaving and none boarding passes.
const RecordFields<BusStopRecord>& busStopFields() {
  static const RecordFields<BusStopRecord> t =
      RecordFields<BusStopRecord>("bus stop")
          .inlined(&BusStopRecord::pose, poseFields())
          .optional("leaving", &BusStopRecord::leaving, {0, kMaxStopPassengers})
          .optional("boarding", &BusStopRecord::boarding, {0, kMaxStopPassengers})
          .optional("restaurant", &BusStopRecord::restaurant)
          .check([](const Field& f, const BusStopRecord& s) {
            // A stop releases the bus after its last passenger: one without passengers would hold it.
            if (s.leaving + s.boarding == 0) f.failAt("boarding", "a stop needs at least one passenger");
          });
  return t;
}

} // namespace

// Only toLoadTraffic must be given; a setting left out keeps the default written in LevelSettings.
// The table is typed on that struct alone, which lets levelFields take it in with inherits. A new
// setting needs both a member there and an entry here, or the file cannot set it.
const RecordFields<LevelSettings>& levelSettingsFields() {
  using S = LevelSettings;
  static const RecordFields<S> t = RecordFields<S>("level")
                                       .required("toLoadTraffic", &S::toLoadTraffic)
                                       .optional("toShowAds", &S::toShowAds)
                                       .optional("hitsAllowed", &S::hitsAllowed, {0, 1000})
                                       .optional("startingCamera", &S::startingCamera)
                                       .optional("MsgToShowAfterEngineStart", &S::MsgToShowAfterEngineStart)
                                       .optional("myStartingPoints", &S::myStartingPoints, {0, 1000000})
                                       .optional("hungerCalculatorCaller", &S::hungerCalculatorCaller, {0.0, 100.0})
                                       .optional("useTimer", &S::useTimer)
                                       .optional("levelTime", &S::levelTime, {1, 24 * 3600})
                                       .optional("isKidsLevel", &S::isKidsLevel)
                                       .optional("setFuelAtStart", &S::setFuelAtStart)
                                       .optional("setFuelAtStartValue", &S::setFuelAtStartValue, {0.0, 1.0})
                                       .optional("isHighway", &S::isHighway)
                                       .optional("isHillStation", &S::isHillStation)
                                       .optional("isFireTruckLevel", &S::isFireTruckLevel)
                                       .optional("instanBoadAtStart", &S::instanBoadAtStart)
                                       .optional("trafficDamage", &S::trafficDamage);
  return t;
}

namespace {

// Keeps the mode in two forms: the text, which the table's writer puts back under
// "currentModeType", and the number that the checks compare. "InfiniteDrive" gives 3. The match is
// exact, including upper and lower case.
void readMode(const Field& f, LevelRecord& r) {
  r.modeName = f.asString();
  const auto& names = modeNames();
  const auto it = std::find(names.begin(), names.end(), r.modeName);
  // Failing throws, so the subtraction below works on a found name; for the end iterator it would
  // give 7, one past the last mode.
  if (it == names.end()) f.fail("is not a mode name (\"" + r.modeName + "\")");
  r.mode = static_cast<int>(it - names.begin());
}

// Both the listed levels and the free-roam record are read with this table, which is why the index
// may be -1 here; levelListFields narrows it for the listed ones. The checkpoints key is required
// but its list may be empty, since only career levels must have one.
const RecordFields<LevelRecord>& levelFields() {
  using L = LevelRecord;
  static const RecordFields<L> t =
      RecordFields<L>("level")
          .required("index", &L::index, {-1, 100000})
          .field("currentModeType", true, readMode,
                 [](const L& r, nlohmann::json& out) { out["currentModeType"] = r.modeName; })
          .inherits(levelSettingsFields())
          .optional("startingCameraPosition", &L::startingCameraPosition, poseFields())
          .required("instantiationPoint", &L::instantiationPoint, poseFields())
          .required("destinationPoint", &L::destinationPoint, poseFields())
          .required("checkpoints", &L::checkpoints, checkpointFields(), 0, WorldBounds::kMaxPerLevel)
          .optional("busStops", &L::busStops, busStopFields(), WorldBounds::kMaxPerLevel)
          .field(
              "route", false,
              [](const Field& f, L& r) {
                // The limit is applied before the strings are read into the record. Checkpoints
                // and bus stops get the same limit as a table argument.
                boundedCount(f, WorldBounds::kMaxPerLevel);
                fieldvalue::read(f, r.route);
              },
              [](const L& r, nlohmann::json& out) { out["route"] = r.route; })
          .optional("routeLength", &L::routeLength, {0.0, 1000000.0})
          .field(
              "darkJunctions", false,
              [](const Field& f, L& r) {
                boundedCount(f, WorldBounds::kMaxPerLevel);
                fieldvalue::read(f, r.darkJunctions);
              },
              [](const L& r, nlohmann::json& out) {
                // An empty list is not written at all, so a level without dark junctions gains no
                // key when saved. The route is written even when empty.
                if (!r.darkJunctions.empty()) out["darkJunctions"] = r.darkJunctions;
              })
          .check([](const Field& f, const L& r) {
            // The pose member holds a default value even when the file gives none, so the record
            // cannot tell whether it was set; the JSON itself has to be asked.
            if (r.startingCamera && !f.has("startingCameraPosition"))
              f.failAt("startingCameraPosition", "is missing (the level has a starting camera)");
            // Mode 0 is "Career", the first of modeNames. The rule depends on two fields, so the
            // list's own minimum cannot express it.
            if (r.mode == 0 && r.checkpoints.empty())
              f.failAt("checkpoints", "a career level needs at least one checkpoint");
            // Traffic damage counts the hits of the city's traffic, which such a level loads.
            if (r.trafficDamage && !r.toLoadTraffic)
              f.failAt("trafficDamage", "needs toLoadTraffic (the level has no traffic to be hit by)");
            if (!r.darkJunctions.empty() && !r.toLoadTraffic)
              f.failAt("darkJunctions", "needs toLoadTraffic (the signals come with the city's traffic)");
          });
  return t;
}

// The index check makes gaps, repeats and a stray -1 impossible among the listed levels: the third
// record (i = 2) with index 5 fails with "must equal the record's position 2 (is 5)". Inserting a
// level in the middle therefore means renumbering those after it. The free-roam record stands
// outside the list and takes no position.
const RecordFields<LevelList>& levelListFields() {
  static const RecordFields<LevelList> t =
      RecordFields<LevelList>("level list")
          .required("levels", &LevelList::levels, levelFields(), 1, WorldBounds::kMaxLevels)
          .required("freeRoam", &LevelList::freeRoam, levelFields())
          .check([](const Field& f, const LevelList& list) {
            // Position i is the level the menu stores as "SelectedLevel" i.
            for (size_t i = 0; i < list.levels.size(); ++i)
              if (list.levels[i].index != static_cast<int>(i))
                f["levels"].at(i).failAt("index", "must equal the record's position " + std::to_string(i) + " (is " +
                                                      std::to_string(list.levels[i].index) + ")");
          });
  return t;
}

} // namespace

// The path both opens the file and names it in errors. It is not resolved against the content
// folder here, so the caller passes one that can be opened as it is.
LevelList loadLevelList(const std::string& path) {
  const nlohmann::json doc = readJsonFile(path);
  return levelListFields().read(Field(doc, path, ""));
}

} // namespace content
