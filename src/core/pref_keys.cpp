/*
 * Builds the preference-store keys that depend on a number, an enum name or a scene name. The
 * numbered patterns and the ad keys go through FormatKey, while the mode, garage and high-score
 * keys are joined by appending. These strings name saved data, so a changed pattern or order of
 * parts leaves values saved earlier unread.
 */
#include "core/pref_keys.h"

namespace PrefKeys {

std::string FormatKey(std::string_view pattern, std::string_view argument) {
  constexpr std::string_view marker = "{0}";
  std::string key;
  key.reserve(pattern.size() + argument.size());
  // Scanning resumes after the marker in the pattern, so a "{0}" inside the argument is not
  // expanded. "Level_{0}_Unlocked" with "7" appends "Level_", "7" and then "_Unlocked".
  for (std::size_t at = 0;;) {
    const std::size_t found = pattern.find(marker, at);
    // When no marker is left, found is npos and the count is larger than the rest, which substr
    // cuts to the end of the pattern.
    key.append(pattern.substr(at, found - at));
    if (found == std::string_view::npos) return key;
    key.append(argument);
    at = found + marker.size();
  }
}

std::string FormatKey(std::string_view pattern, int number) { return FormatKey(pattern, std::to_string(number)); }

std::string LevelUnlocked(int level) { return FormatKey(kLevelUnlocked, level); }
std::string LevelCompleted(int level) { return FormatKey(kLevelCompleted, level); }
std::string ModeUnlocked(int mode) { return FormatKey(kModeUnlocked, mode); }
std::string ModeLevels(ModeType mode) { return EnumName(mode).append(kModeLevelsSuffix); }
std::string VehicleOwned(int vehicle) { return FormatKey(kVehicleOwned, vehicle); }

std::string AdCall(AdType type) { return FormatKey(kAdCall, EnumName(type)); }
std::string AdCompleteCall(AdType type) { return FormatKey(kAdCompleteCall, EnumName(type)); }

std::string MissionOWCompleted(int mission) { return FormatKey(kMissionOWCompleted, mission); }
std::string MaxSpeed(int point) { return FormatKey(kMaxSpeed, point); }
std::string MaxSpeedCompleted(int point) { return FormatKey(kMaxSpeedCompleted, point); }
std::string TreasureCompleted(int point) { return FormatKey(kTreasureCompleted, point); }

std::string Garage(int vehicle, std::string_view item) {
  return std::string(kGaragePrefix).append(std::to_string(vehicle)).append(item);
}

std::string GarageLock(int vehicle, std::string_view lockKind, int item) {
  return Garage(vehicle, lockKind).append(std::to_string(item));
}

std::string HighScore(std::string_view sceneName) { return std::string(sceneName).append(kHighScoreSuffix); }

} // namespace PrefKeys
