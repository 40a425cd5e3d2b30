#pragma once
// The enums shared across the game, with the member names that are stored and put into keys
// (spelled exactly as the game has always spelled them, InfinteModeTracksType included).

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class ModeType : int {
  Career = 0,
  EasyParking = 1,
  HardParking = 2,
  InfiniteDrive = 3,
  FreeRoam = 4,
  Multiplayer = 5,
  StuntMode = 6,
};

enum class AdType : int { Interstitial = 0, Reward = 1, MREC = 2, Banner = 3, SmartBanner = 4 };

enum class AdLocation : int {
  MainMenu = 0,
  LevelPause = 1,
  LevelFail = 2,
  LevelClear = 3,
  MenuReward = 4,
  MenuVehUnlockReward = 5,
  LevelClearReward = 6,
  LevelSkipReward = 7,
  RewindReward = 8,
  CloseAd = 9,
  MenuTestDrive = 10,
  MREC = 11,
  Banner = 12,
  SmartBanner = 13,
};

// The infinite-drive environments.
enum class InfinteModeTracksType : int { Desert = 0, Forest = 1, City = 2, Snow = 3 };

// Member names in value order (every enum above numbers its members 0, 1, 2, ...).
template <class E>
struct EnumNames;
template <>
struct EnumNames<ModeType> {
  static constexpr std::array<std::string_view, 7> names = {"Career",   "EasyParking", "HardParking", "InfiniteDrive",
                                                            "FreeRoam", "Multiplayer", "StuntMode"};
};
template <>
struct EnumNames<AdType> {
  static constexpr std::array<std::string_view, 5> names = {"Interstitial", "Reward", "MREC", "Banner", "SmartBanner"};
};
template <>
struct EnumNames<AdLocation> {
  static constexpr std::array<std::string_view, 14> names = {
      "MainMenu",         "LevelPause",      "LevelFail",    "LevelClear", "MenuReward",    "MenuVehUnlockReward",
      "LevelClearReward", "LevelSkipReward", "RewindReward", "CloseAd",    "MenuTestDrive", "MREC",
      "Banner",           "SmartBanner"};
};
template <>
struct EnumNames<InfinteModeTracksType> {
  static constexpr std::array<std::string_view, 4> names = {"Desert", "Forest", "City", "Snow"};
};

// The member's name; a value outside the enum gives its decimal number, as formatting an
// unnamed enum value always has.
template <class E>
std::string EnumName(E value) {
  const auto index = static_cast<int>(value);
  const auto& names = EnumNames<E>::names;
  if (index >= 0 && index < static_cast<int>(names.size())) return std::string(names[static_cast<std::size_t>(index)]);
  return std::to_string(index);
}

// The member with exactly this name (case-sensitive), if any.
template <class E>
std::optional<E> ParseEnum(std::string_view name) {
  const auto& names = EnumNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
