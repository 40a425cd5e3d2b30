#pragma once
// The analytics sender: design events by name (spaces turned into "_"), progression events by
// level, and the stored consent value. Events reach the analytics service's event file only
// when the player agreed to it (the service's submission switch).

#include <string>

class CustomAnalytics {
public:
  static inline bool isInitiated = false;
  static constexpr int STARTED_LEVEL = 0, COMPLETED_LEVEL = 1, FAILED_LEVEL = 2;
  static inline int ConsentValue = -1;

  static void eventMessage(const std::string& name);
  static void LevelProgression(int level, int status);
  static int getConsentValue();
};
