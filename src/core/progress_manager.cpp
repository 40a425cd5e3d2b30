/*
 * Turns progress, selection, settings and balance calls into reads and writes of the shared
 * preference store, under keys from PrefKeys. Flags are written through SetBool, and cash and
 * score grow through one clamping helper. Reads of the level unlock and completion flags take a
 * shortcut through a table of ready hashed keys, and form the key on the spot for levels outside
 * it. Writes of those flags form the key as a string, so both paths must keep naming the same
 * entry.
 */
#include "core/progress_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/pref_keys.h"
#include "platform/preference_store.h"

namespace {

platform::PreferenceStore& store() { return platform::PreferenceStore::instance(); }

// Adds to a stored total, stopping at the ends of int instead of wrapping: a wrapped sum
// would turn a large balance negative.
bool addToInt(std::string_view key, int v) {
  // The sum is taken in 64 bits, where adding two ints cannot overflow. A balance of 2147483000
  // plus 1000 gives 2147484000, which is stored as 2147483647.
  const std::int64_t sum = std::int64_t{store().getInt(key)} + v;
  const std::int64_t clamped =
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // The cast loses nothing because the value was clamped to the range of int first.
  return store().setInt(key, static_cast<int>(clamped));
}

// The unlock and completion keys of the first levels, formed and hashed once: the level lists
// read them every frame they are shown. Other levels form their keys on each call.
class LevelKeys {
public:
  // The table covers levels 0 to 511. A larger number costs memory and time at the first read, a
  // smaller one sends more levels to the slower path.
  static constexpr int kLevels = 512;
  LevelKeys() {
    unlocked_.reserve(kLevels);
    completed_.reserve(kLevels);
    // Keys are added in level order to both lists, so the index equals the level number; at()
    // depends on this.
    for (int level = 0; level < kLevels; ++level) {
      unlocked_.emplace_back(PrefKeys::LevelUnlocked(level));
      completed_.emplace_back(PrefKeys::LevelCompleted(level));
    }
  }
  const platform::PreferenceStore::HashedKey* unlocked(int level) const { return at(unlocked_, level); }
  const platform::PreferenceStore::HashedKey* completed(int level) const { return at(completed_, level); }

private:
  // The returned pointer stays valid because the lists are filled in the constructor and not
  // changed afterwards.
  static const platform::PreferenceStore::HashedKey* at(const std::vector<platform::PreferenceStore::HashedKey>& keys,
                                                        int level) {
    // The sign is tested before the cast, which would turn a negative level into a huge index.
    // Level 511 gives the last key; 512 and -1 give null, which tells the caller to form the key
    // itself.
    return level >= 0 && level < kLevels ? &keys[static_cast<std::size_t>(level)] : nullptr;
  }
  std::vector<platform::PreferenceStore::HashedKey> unlocked_, completed_;
};

// The table is built on the first read of a level flag, not at program start. C++ runs the
// initialisation of a local static once, even if several threads arrive together.
const LevelKeys& levelKeys() {
  static const LevelKeys keys;
  return keys;
}

} // namespace

int ProgressManager::GetSelectedLevel() { return store().getInt(PrefKeys::kSelectedLevel); }
bool ProgressManager::SetSelectedLevel(int number) { return store().setInt(PrefKeys::kSelectedLevel, number); }

// The key is made from the mode's name, so renaming a mode in the enum loses its stored position.
int ProgressManager::getSelectedLevelOfMode(ModeType m) { return store().getInt(PrefKeys::ModeLevels(m), 0); }
bool ProgressManager::setSelectedLevelOfMode(ModeType m, int level) {
  return store().setInt(PrefKeys::ModeLevels(m), level);
}

// Both branches test for exactly 1, so a level reads the same way inside and outside the table.
// Level 600 has no ready key and goes through GetBool.
bool ProgressManager::GetLevelUnlocked(int number) {
  const platform::PreferenceStore::HashedKey* key = levelKeys().unlocked(number);
  return key ? store().getInt(*key) == 1 : GetBool(PrefKeys::LevelUnlocked(number));
}
// The string comes from the same PrefKeys function that fills the table, which is what lets
// GetLevelUnlocked find this flag.
bool ProgressManager::SetLevelUnlock(int number) { return SetBool(PrefKeys::LevelUnlocked(number), true); }
bool ProgressManager::GetLevelCompleted(int number) {
  const platform::PreferenceStore::HashedKey* key = levelKeys().completed(number);
  return key ? store().getInt(*key) == 1 : GetBool(PrefKeys::LevelCompleted(number));
}
bool ProgressManager::SetLevelComplete(int number) { return SetBool(PrefKeys::LevelCompleted(number), true); }
bool ProgressManager::SetModeUnlock(int modeNo) { return SetBool(PrefKeys::ModeUnlocked(modeNo), true); }
bool ProgressManager::GetModeUnlocked(int modeNo) { return GetBool(PrefKeys::ModeUnlocked(modeNo)); }
// Tells a flag stored as 0 from one that was never written; GetModeUnlocked returns false for
// both.
bool ProgressManager::HasModeUnlockKey(int modeNo) { return store().hasKey(PrefKeys::ModeUnlocked(modeNo)); }

bool ProgressManager::GetUnlockedVehicle(int number) { return GetBool(PrefKeys::VehicleOwned(number)); }
bool ProgressManager::SetUnlockedVehicle(int number) { return SetBool(PrefKeys::VehicleOwned(number), true); }
int ProgressManager::GetSelectedVehicle() { return store().getInt(PrefKeys::kSelectedVehicle); }
bool ProgressManager::SetSelectedVehicle(int counter) { return store().setInt(PrefKeys::kSelectedVehicle, counter); }

bool ProgressManager::IsMultiplayer() { return GetBool(PrefKeys::kMultiplayer); }
bool ProgressManager::IsFreeRoam() { return GetBool(PrefKeys::kFreeRoam); }
bool ProgressManager::GetInfiniteDrive() { return GetBool(PrefKeys::kInfiniteDrive); }
bool ProgressManager::SetMultiplayer(bool value) { return SetBool(PrefKeys::kMultiplayer, value); }
bool ProgressManager::SetFreeRoam(bool value) { return SetBool(PrefKeys::kFreeRoam, value); }
bool ProgressManager::SetInfiniteDrive(bool value) { return SetBool(PrefKeys::kInfiniteDrive, value); }

bool ProgressManager::GetSound() { return GetBool(PrefKeys::kSound); }
bool ProgressManager::GetMusic() { return GetBool(PrefKeys::kMusic); }
bool ProgressManager::SetSound(bool value) { return SetBool(PrefKeys::kSound, value); }
bool ProgressManager::SetMusic(bool value) { return SetBool(PrefKeys::kMusic, value); }

std::string ProgressManager::GetInfiniteDriveLocation() {
  // The key is looked up first, so the name of enum value 0 is used only when no location was
  // stored.
  if (store().hasKey(PrefKeys::kInfiniteDriveLocation)) return store().getString(PrefKeys::kInfiniteDriveLocation);
  return EnumName(static_cast<InfinteModeTracksType>(0));
}

bool ProgressManager::SetInfiniteDriveLocation(InfinteModeTracksType t) {
  return store().setString(PrefKeys::kInfiniteDriveLocation, EnumName(t));
}

int ProgressManager::GetTotalLevelsCleared() { return store().getInt(PrefKeys::kLevelsCleared); }
bool ProgressManager::IncreaseScore(int v) { return addToInt(PrefKeys::kScore, v); }
bool ProgressManager::IncreaseCash(int v) { return addToInt(PrefKeys::kCash, v); }
int ProgressManager::GetCash() { return store().getInt(PrefKeys::kCash); }
std::string ProgressManager::GetCashString() { return std::to_string(GetCash()); }

// The table path of the level flags does not pass through here, so a change to this test must be
// made there too.
bool ProgressManager::GetBool(std::string_view name) { return store().getInt(name, 0) == 1; }
bool ProgressManager::GetBool(std::string_view name, bool defaultValue) {
  return store().getInt(name, defaultValue ? 1 : 0) == 1;
}
bool ProgressManager::SetBool(std::string_view name, bool value) { return store().setInt(name, value ? 1 : 0); }
