#pragma once
// The game's progress, selection, cash and mode operations over the preference store. Every
// call goes to the store (values are not cached here; the per-level keys are formed once).
// Booleans are stored as 1/0 and read as true only when the stored int is 1. Setters give the
// store's answer: false when the value will not be saved.

#include <string>
#include <string_view>

#include "core/game_enums.h"

class ProgressManager {
public:
  // Set when the menu sends the player to the garage; read and cleared by the menu. Not saved.
  static inline bool isDoingCustomization = false;
  // The mode whose level-list position advances on "next level". Not saved.
  static inline ModeType selectedMode = ModeType::Career;

  static int GetSelectedLevel();
  static bool SetSelectedLevel(int number);
  // Position in the mode's level list of the level last chosen (0 when never chosen).
  static int getSelectedLevelOfMode(ModeType m);
  static bool setSelectedLevelOfMode(ModeType m, int level);

  // Unlock and completion flags are only ever set; nothing locks a level again.
  static bool GetLevelUnlocked(int number);
  static bool SetLevelUnlock(int number);
  static bool GetLevelCompleted(int number);
  static bool SetLevelComplete(int number);
  static bool SetModeUnlock(int modeNo);
  static bool GetModeUnlocked(int modeNo);
  // Whether the mode's unlock flag was ever written (a fresh install has none).
  static bool HasModeUnlockKey(int modeNo);

  static bool GetUnlockedVehicle(int number);
  static bool SetUnlockedVehicle(int number);
  static int GetSelectedVehicle();
  static bool SetSelectedVehicle(int counter);

  static bool IsMultiplayer();
  static bool IsFreeRoam();
  static bool GetInfiniteDrive();
  static bool SetMultiplayer(bool value);
  static bool SetFreeRoam(bool value);
  static bool SetInfiniteDrive(bool value);

  static bool GetSound();
  static bool GetMusic();
  static bool SetSound(bool value);
  static bool SetMusic(bool value);

  // The stored string when present (even if it names no environment), else "Desert".
  static std::string GetInfiniteDriveLocation();
  static bool SetInfiniteDriveLocation(InfinteModeTracksType t);

  static int GetTotalLevelsCleared();
  static bool IncreaseScore(int v);
  // v may be negative and the balance may go below 0: callers check the balance first.
  static bool IncreaseCash(int v);
  static int GetCash();
  static std::string GetCashString();

  static bool GetBool(std::string_view name);
  static bool GetBool(std::string_view name, bool defaultValue);
  static bool SetBool(std::string_view name, bool value);
};
