#pragma once
// Booleans in the preference store, stored as 1/0 and read as true only when the stored int is
// 1; interchangeable with ProgressManager's boolean helpers.

#include <string_view>

class PrefsBoolUtility {
public:
  // False when the value will not be saved (never reported as success).
  static bool SetBool(std::string_view name, bool value);
  static bool GetBool(std::string_view name);
  static bool GetBool(std::string_view name, bool defaultValue);
};
