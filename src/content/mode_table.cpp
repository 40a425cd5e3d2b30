/*
 * Reads the table of game modes with explicit checks. readModeTable walks the list and hands each
 * entry to readMode, which gets its buttons from readLevels, either one by one or expanded from a
 * run. Rules inside one mode are checked in readMode; those across modes, such as a level number
 * belonging to one place only, are checked in readModeTable with sets kept during the walk. A
 * fault throws, so the caller gets a complete table or none.
 */
#include "content/mode_table.h"

#include <algorithm>
#include <map>
#include <set>

#include "content/json_reader.h"

namespace content {

namespace {

constexpr int kMaxLevelNumber = 100000;
// Caps the count of a run, where a single number in the file decides how many entries readLevels
// creates.
constexpr int kMaxLevelsPerMode = 1000;

// Without this a misspelt optional key would go unnoticed: "alwaysUnlock" would leave
// alwaysUnlocked at false. A new field has to be added to the caller's set as well as read.
void rejectUnknown(const Field& f, const std::set<std::string>& known, const char* record) {
  for (const std::string& key : f.keys())
    if (!known.contains(key)) f.failAt(key.c_str(), std::string("is not a field of a ") + record);
}

std::string nameFrom(const Field& f, const std::vector<std::string>& allowed, const char* what) {
  std::string value = f.asString();
  if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return value;
  std::string list;
  for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
  // There is no return after this call: the function relies on fail throwing.
  f.fail("\"" + value + "\" is not a " + what + " (one of " + list + ")");
}

// The environment stays empty when its key is absent; when given, it must be one of the listed
// names.
ModeLevelEntry readLevel(const Field& f, const std::vector<std::string>& environments) {
  rejectUnknown(f, {"number", "environment", "text", "alwaysUnlocked"}, "level button");
  ModeLevelEntry e;
  e.number = f["number"].asInt(0, kMaxLevelNumber);
  if (f.has("environment")) e.environment = nameFrom(f["environment"], environments, "track environment");
  e.text = f.stringOr("text", "");
  e.alwaysUnlocked = f.boolOr("alwaysUnlocked", false);
  return e;
}

// Either a list of level buttons or a run {"first", "count"} of consecutive level numbers.
std::vector<ModeLevelEntry> readLevels(const Field& f, const std::vector<std::string>& environments) {
  std::vector<ModeLevelEntry> out;
  if (f.json().is_object()) {
    rejectUnknown(f, {"first", "count", "alwaysUnlocked"}, "level run");
    const int first = f["first"].asInt(0, kMaxLevelNumber);
    const int count = f["count"].asInt(1, kMaxLevelsPerMode);
    const bool always = f.boolOr("alwaysUnlocked", false);
    // A run with first 10 and count 3 gives levels 10, 11 and 12. They share one alwaysUnlocked
    // flag and have no environment or text; buttons that need those must be written as a list.
    for (int i = 0; i < count; ++i) out.push_back({first + i, "", "", always});
    return out;
  }
  if (!f.json().is_array()) f.fail("must be a list of level buttons or {\"first\", \"count\"}");
  // An empty list could never contain firstLevel, so it is refused here, with an error that names
  // the real cause.
  if (f.size() == 0) f.fail("must hold at least one level button");
  for (size_t i = 0; i < f.size(); ++i) out.push_back(readLevel(f.at(i), environments));
  return out;
}

ModeEntry readMode(const Field& f, const std::vector<std::string>& modes,
                   const std::vector<std::string>& environments) {
  rejectUnknown(f,
                {"mode", "enabled", "title", "sprite", "firstLevel", "unlockLevel", "unlockAll", "lockText", "levels"},
                "mode");
  ModeEntry m;
  m.mode = nameFrom(f["mode"], modes, "mode");
  m.enabled = f["enabled"].asBool();
  // The mode's own name is the fallback caption, so m.mode must be read before this.
  m.title = f.stringOr("title", m.mode);
  m.sprite = f.stringOr("sprite", "Panel");
  m.firstLevel = f["firstLevel"].asInt(0, kMaxLevelNumber);
  m.unlockLevel = f["unlockLevel"].asInt(0, kMaxLevelNumber);
  m.unlockAll = f.boolOr("unlockAll", false);
  m.lockText = f.stringOr("lockText", "");
  m.levels = readLevels(f["levels"], environments);
  // Needs the levels already read, and expanded if they came as a run: with buttons 10 to 12, a
  // firstLevel of 9 is refused.
  const bool firstListed =
      std::any_of(m.levels.begin(), m.levels.end(), [&](const ModeLevelEntry& e) { return e.number == m.firstLevel; });
  if (!firstListed) f.failAt("firstLevel", "must be the number of one of the mode's level buttons");
  return m;
}

} // namespace

// The pointers refer to elements of this table's modes. They are valid only while the table lives
// and its vector is not changed, so do not keep them beyond that.
std::vector<const ModeEntry*> ModeTable::enabledModes() const {
  std::vector<const ModeEntry*> out;
  for (const ModeEntry& m : modes)
    if (m.enabled) out.push_back(&m);
  return out;
}

ModeTable readModeTable(const std::string& path, const std::string& name, const std::vector<std::string>& modeNames,
                        const std::vector<std::string>& environmentNames) {
  const nlohmann::json doc = readJsonFile(path);
  const Field root(doc, name, "");
  rejectUnknown(root, {"modes"}, "mode table");
  const Field list = root["modes"];
  if (list.size() == 0) list.fail("must hold at least one mode");
  ModeTable table;
  table.file = name;
  std::set<std::string> seenModes;
  std::map<int, std::string> levelOwner; // level number -> where it was first listed
  for (size_t i = 0; i < list.size(); ++i) {
    const Field f = list.at(i);
    ModeEntry m = readMode(f, modeNames, environmentNames);
    // insert reports false for a name already in the set. Switched-off modes count too, so a mode
    // cannot have one enabled and one disabled entry.
    if (!seenModes.insert(m.mode).second) f["mode"].fail("\"" + m.mode + "\" is listed twice");
    const Field levels = f["levels"];
    for (size_t k = 0; k < m.levels.size(); ++k) {
      // emplace leaves an existing entry alone, so on a repeat it->second still tells where the
      // number was first listed. This catches repeats within one mode as well as between modes.
      // For a run, k is the position in the expanded list: level 12 of a run from 10 is reported
      // as [2].
      const auto [it, fresh] = levelOwner.emplace(m.levels[k].number, levels.where() + "[" + std::to_string(k) + "]");
      if (!fresh) levels.fail("level " + std::to_string(m.levels[k].number) + " is already listed at " + it->second);
    }
    table.modes.push_back(std::move(m));
  }
  if (table.enabledModes().empty()) list.fail("must switch on at least one mode");
  return table;
}

ModeTable loadModeTable(const std::vector<std::string>& modeNames, const std::vector<std::string>& environmentNames) {
  return readModeTable(contentPath("frontend/modes.json"), "frontend/modes.json", modeNames, environmentNames);
}

} // namespace content
