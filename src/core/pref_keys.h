#pragma once
// Every key the game keeps in the preference store, in one place. Patterns put a decimal number
// (no leading zeros) or an enum member's name where "{0}" stands, with no other separator.

#include <array>
#include <string>
#include <string_view>

#include "core/game_enums.h"

namespace PrefKeys {

// Replaces every "{0}" in `pattern` with `argument`.
std::string FormatKey(std::string_view pattern, std::string_view argument);
std::string FormatKey(std::string_view pattern, int number);

// --- Progress and selection ---
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
inline constexpr std::string_view kLoadLevel = "LoadLevel";
inline constexpr std::string_view kLevelUnlocked = "Level_{0}_Unlocked";
inline constexpr std::string_view kLevelCompleted = "Level_{0}_Completed";
inline constexpr std::string_view kModeUnlocked = "Mode_{0}_Unlocked";
inline constexpr std::string_view kModeLevelsSuffix = "-Levels";
inline constexpr std::string_view kSelectedVehicle = "SelectedVehicle";
// Ownership has a space before the number; the garage keys below have none.
inline constexpr std::string_view kVehicleOwned = "Vehicle {0}";
inline constexpr std::string_view kCash = "Cash";
inline constexpr std::string_view kScore = "Score";
inline constexpr std::string_view kFirstTime = "FirstTime";
inline constexpr std::string_view kLevelsCleared = "LevelsCleared";
inline constexpr std::string_view kMultiplayer = "Multiplayer";
inline constexpr std::string_view kFreeRoam = "FreeRoam";
inline constexpr std::string_view kInfiniteDrive = "InfiniteDrive";
inline constexpr std::string_view kInfiniteDriveLocation = "InfiniteDriveLocation";

std::string LevelUnlocked(int level);
std::string LevelCompleted(int level);
std::string ModeUnlocked(int mode);
// The mode's name followed by "-Levels", for example "Career-Levels".
std::string ModeLevels(ModeType mode);
std::string VehicleOwned(int vehicle);

// --- Settings ---
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kVibrations = "Vibrations";
inline constexpr std::string_view kControlsType = "Controls_Type";
inline constexpr int kControlsTypeDefault = 1;
inline constexpr std::string_view kGearBoxEntry = "GearBoxEntry";
inline constexpr int kGearBoxEntryDefault = 1;
inline constexpr std::string_view kPersonalizedAds = "personalizedAds";
inline constexpr std::string_view kLowEnd = "LowEnd";
inline constexpr std::string_view kHighEnd = "HighEnd";

// --- Ad requests and rewards ---
inline constexpr std::string_view kPauseAdCallDB = "PauseAdCallDB";
inline constexpr std::string_view kLvlCompleteAdCallDB = "LvlCompleteAdCallDB";
inline constexpr std::string_view kLvlFailedAdCallDB = "LvlFailedAdCallDB";
inline constexpr std::string_view kRewardAdCallDB = "RewardAdCallDB";
inline constexpr std::string_view kMRECAdCallDBShow = "MRECAdCallDBShow";
inline constexpr std::string_view kMRECAdCallDBHide = "MRECAdCallDBHide";
inline constexpr std::string_view kBannerAdCallDBShow = "BannerAdCallDBShow";
inline constexpr std::string_view kBannerAdCallDBHide = "BannerAdCallDBHide";
inline constexpr std::string_view kSmartBannerAdCallDBShow = "SmartBannerAdCallDBShow";
inline constexpr std::string_view kSmartBannerAdCallDBHide = "SmartBannerAdCallDBHide";
inline constexpr std::string_view kBannerAdRegenerate = "BannerAdRegenerate";
inline constexpr std::string_view kAdLocation = "AdLocation";
inline constexpr std::string_view kAdCall = "AdCall_{0}";
inline constexpr std::string_view kAdCompleteCall = "AdCompleteCall_{0}";
inline constexpr std::string_view kRewardWacthed = "RewardWacthed";
inline constexpr std::string_view kPServicesDB = "PServicesDB";
inline constexpr std::string_view kPservices = "Pservices";

std::string AdCall(AdType type);
std::string AdCompleteCall(AdType type);

// --- Remote settings read from the store ---
inline constexpr std::string_view kPriceMultiple = "PriceMultiple";
inline constexpr std::string_view kRewardedAdMultiple = "RewardedAdMultiple";
inline constexpr int kRewardedAdMultipleDefault = 2000;
inline constexpr std::string_view kConsentValue = "ConsentValue";

// --- Level flow markers and scores ---
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kGameOver = "GameOver";
inline constexpr std::string_view kLevelClear = "LevelClear";
inline constexpr std::string_view kHighestScore = "HighestScore";

// --- Free-roam points ---
inline constexpr std::string_view kMissionOWCompleted = "MissionOWCompleted_{0}";
inline constexpr std::string_view kMaxSpeed = "MaxSpeed_{0}";
inline constexpr std::string_view kMaxSpeedCompleted = "MaxSpeedCompleted_{0}";
inline constexpr std::string_view kTreasureCompleted = "TreasureCompleted_{0}";

std::string MissionOWCompleted(int mission);
std::string MaxSpeed(int point);
std::string MaxSpeedCompleted(int point);
std::string TreasureCompleted(int point);

// --- Garage: "Vehicle" immediately followed by the vehicle index, then the item ---
inline constexpr std::string_view kGaragePrefix = "Vehicle";
inline constexpr std::string_view kBodyColour = "BodyColour";
inline constexpr std::string_view kGlassColour = "GlassColour";
inline constexpr std::string_view kRimsColour = "RimsColour";
inline constexpr std::string_view kCaliperColour = "CaliperColour";
inline constexpr std::string_view kPlate = "Plate";
inline constexpr std::string_view kRims = "Rims";
inline constexpr std::string_view kSpoiler = "Spoiler";
inline constexpr std::string_view kPlateText = "PlateText";
inline constexpr std::string_view kPlateTextDefault = "Ondrel Haulage Team";
inline constexpr std::string_view kLocksPrefsSet = "LocksPrefsSet";

// One kind of garage item that is bought per vehicle: items 1 to `count`.
struct GarageLockKind {
  std::string_view name;
  int count;
};
inline constexpr std::array<GarageLockKind, 7> kGarageLocks = {{
    {"BodyColourLock", 19},
    {"RimsLocks", 43},
    {"GlassColourLocks", 9},
    {"RimsColourLocks", 9},
    {"CaliperColourLocks", 9},
    {"SpoilerLocks", 22},
    {"PlateLocks", 15},
}};

// For example Garage(3, kRims) is "Vehicle3Rims".
std::string Garage(int vehicle, std::string_view item);
// For example GarageLock(3, "SpoilerLocks", 12) is "Vehicle3SpoilerLocks12".
std::string GarageLock(int vehicle, std::string_view lockKind, int item);

// --- Mini-games ---
inline constexpr std::string_view kCurrentPortraitLevel = "CurrentPortraitLevel";
inline constexpr std::string_view kPortraitLevelsUnlocked = "PortraitLevelsUnlocked";
inline constexpr std::string_view kHighScoreSuffix = "_HighScore";
// The zigzag runner's default key settings.
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kCurrentVehicle = "CurrentVehicle";
inline constexpr std::string_view kCurrentPlayer = "CurrentPlayer";
inline constexpr std::string_view kSoundVolume = "SoundVolume";

// The zigzag runner's best score of a scene: the scene name followed by "_HighScore".
std::string HighScore(std::string_view sceneName);

} // namespace PrefKeys
