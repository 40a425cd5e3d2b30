#pragma once
// The game modes of the level screen (content/frontend/modes.json): the mode buttons in menu
// order, how each mode unlocks, and the level buttons of its list. A mode whose play is not
// built yet stays in the table switched off ("enabled": false) and is not shown. Errors name
// the file, the record and the field, e.g.
// `frontend/modes.json: modes[2].unlockLevel: must be an integer between 0 and 100000 (is -1)`.

#include <string>
#include <vector>

namespace content {

struct ModeLevelEntry {
  int number = 0;          // the level number of the unlock and completion flags
  std::string environment; // infinite drive: the track environment's name, else empty
  std::string text;        // optional caption under the number
  bool alwaysUnlocked = false;
};

struct ModeEntry {
  std::string mode; // a mode name, one of the names the loader was given
  bool enabled = false;
  std::string title;                  // the mode button's caption
  std::string sprite;                 // the picture of the mode (button and unlock panel)
  int firstLevel = 0;                 // unlocked when the mode unlocks one level at a time
  int unlockLevel = 0;                // the level whose unlock unlocks the mode
  bool unlockAll = false;             // unlocking the mode unlocks every level of its list
  std::string lockText;               // on the lock overlay of the mode button
  std::vector<ModeLevelEntry> levels; // in list order (the position is the index)
};

struct ModeTable {
  std::string file;
  std::vector<ModeEntry> modes; // every mode, switched on or not, in menu order

  // The switched-on modes in menu order.
  std::vector<const ModeEntry*> enabledModes() const;
};

// Reads a table; `name` is how errors name the file. Mode and environment names outside the
// given lists are errors. Throws ContentError.
ModeTable readModeTable(const std::string& path, const std::string& name, const std::vector<std::string>& modeNames,
                        const std::vector<std::string>& environmentNames);
// Reads content/frontend/modes.json.
ModeTable loadModeTable(const std::vector<std::string>& modeNames, const std::vector<std::string>& environmentNames);

} // namespace content
